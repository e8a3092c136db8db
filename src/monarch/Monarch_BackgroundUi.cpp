/*
 * Runs the strip over the map: two countdowns, the contest's stage, the player's money and the
 * buttons to the settlement and hegemony screens. The clocks are worked out anew from stored end
 * times on every clock tick, so nothing is counted down here and no error can add up. A settlement
 * message can also open the settlement screen unasked, provided neither the strip nor the map has
 * a screen open.
 */
#include "monarch/Monarch_BackgroundUi.h"

#include <algorithm>
#include <cstdint>

#include "account/UserManager.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/TransmitterNews.h"
#include "common_ui/MoneyNode.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "monarch/MonarchManager.h"
#include "monarch/Monarch_Hegemony.h"
#include "monarch/Monarch_Settlement.h"
#include "net/FieldReader.h"
#include "net/MessageNumber.h"

namespace {
constexpr int kTextRefreshClock = 51007;
constexpr int kTextHegemonyClock = 52046;
constexpr int kTextStageFirst = 52091;

// Text `id` with the hours, minutes and seconds from now until `until`
// (server seconds); a time past shows as 0.
std::string TimeLeft(int id, int until) {
    const UserObject* user = UserManager::Instance()->Get();
    // The subtraction is done in 64 bits so that it cannot overflow, and the result is then capped
    // to fit an int. With 3725 seconds left the text gets 1, 2 and 5. Hours are not split into
    // days, so two days show as 48.
    const int64_t left = user ? std::max<int64_t>(0, int64_t{until} - user->GetServerTimeNow()) : 0;
    const int seconds = static_cast<int>(std::min<int64_t>(left, INT32_MAX));
    return ui_text::Format(id, seconds / 3600, (seconds / 60) % 60, seconds % 60);
}
} // namespace

std::shared_ptr<Monarch_BackgroundUi> Monarch_BackgroundUi::create() {
    auto strip = std::make_shared<Monarch_BackgroundUi>();
    return strip->init() ? strip : nullptr;
}

bool Monarch_BackgroundUi::init() {
    LoadRoot("monarch/Monarch_BackgroundUi.csb");
    Seek<engine::Button>("Button_back")->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    Seek<engine::Button>("Button_settlement")->addClickEventListener([this](engine::Widget*) {
        OpenSon(_Son::Settlement);
    });
    Seek<engine::Button>("Button_hegemony")->addClickEventListener([this](engine::Widget*) {
        OpenSon(_Son::Hegemony);
    });
    updateClock_ = Seek<engine::Text>("Text_updateClockST");
    hegemonyClock_ = Seek<engine::Text>("Text_hegemonyClockST");
    stage_ = Seek<engine::Text>("Text_hegemonyStage");
    money_ = static_cast<MoneyNode*>(OpenCompanion(MoneyNode::create(), 0));
    return true;
}

void Monarch_BackgroundUi::OnButton_back(engine::Widget*) {
    MainEvent::Instance()->AddNews(EventCode::SwitchToWorldScene);
}

void Monarch_BackgroundUi::SEC_UI_UPDATE() {
    const UserObject* user = UserManager::Instance()->Get();
    updateClock_->setString(TimeLeft(kTextRefreshClock, user ? user->nextRefreshTime : 0));
    const MonarchManager& monarch = *MonarchManager::Instance();
    hegemonyClock_->setString(TimeLeft(kTextHegemonyClock, monarch.hegemonyClock));
    // The stage texts have consecutive ids, so stage 2 shows text 52093. A new stage needs its
    // text at the matching id.
    stage_->setString(ui_text::Get(kTextStageFirst + monarch.hegemonyStage));
    stage_->setTextColor(monarch.hegemonyStage == 0 ? kStageOpen : kStageRunning);
}

void Monarch_BackgroundUi::OnMessage(unsigned short type, Sm_r& reader) {
    if (type == net::ToClient::kHegemonyList) {
        // Shows the new stage and clock at once instead of waiting for the next tick. The values
        // come from MonarchManager, not from this reader.
        SEC_UI_UPDATE();
        return;
    }
    if (type != net::ToClient::kSettlement) return;
    FieldReader in(reader);
    int fresh = 0;
    // fresh stays 0 when the field cannot be read, so a message cut short opens nothing. mapBusy_
    // is tested before it is called, because calling an empty std::function throws.
    if (in.Int(fresh) && fresh != 0 && !IsSon() && !(mapBusy_ && mapBusy_())) OpenSon(_Son::Settlement);
}

void Monarch_BackgroundUi::OnEvent(TransmitterNews& news) {
    if (news.GetCode() == EventCode::ClockTick) SEC_UI_UPDATE();
}

CommonBasisScene* Monarch_BackgroundUi::OpenSon(_Son son, std::vector<int> params) {
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::Settlement: return Monarch_Settlement::create();
        case _Son::Hegemony: return Monarch_Hegemony::create();
        }
        return nullptr;
    });
}
