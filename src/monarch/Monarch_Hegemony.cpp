/*
 * Lists the hegemonies by ranking and turns the buttons beside the list into sons or server
 * requests. init binds the handlers once; OpenInit draws what MonarchManager already holds and
 * asks for the player's own hegemony, and the answer reaches OnMessage, which switches the buttons
 * and draws the list again. The id of the chosen row is kept in selected_ until a confirmed
 * application needs it. Founding and applying pass through a confirmation son whose number comes
 * back in OnSonResult, so nothing is sent at the click itself.
 */
#include "monarch/Monarch_Hegemony.h"

#include <vector>

#include "account/StoreKeys.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "engine/widget.h"
#include "monarch/Hegemony_Hall.h"
#include "monarch/Hegemony_History.h"
#include "monarch/MonarchManager.h"
#include "monarch/MonarchRequestSender.h"
#include "net/MessageNumber.h"
#include "rooms/Room_Hall.h"

namespace {
constexpr int kTextOutOf = 51015;
constexpr int kTopLevel = 1500;
constexpr int kTextCreateTitle = 52085, kTextCreateMessage = 52083;
constexpr int kTextApplyTitle = 52086, kTextApplyMessage = 52084;
constexpr int kHallTabHegemony = 2;
} // namespace

std::shared_ptr<Monarch_Hegemony> Monarch_Hegemony::create() {
    auto screen = std::make_shared<Monarch_Hegemony>();
    return screen->init() ? screen : nullptr;
}

bool Monarch_Hegemony::init() {
    LoadRoot("monarch/Monarch_Hegemony.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panelB_ = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    // Each button is tied to a son and the parameters it opens with. The first two open the same
    // message box and differ in title and message text; the son number alone tells their answers
    // apart later.
    const struct {
        const char* name;
        _Son son;
        std::vector<int> params;
    } sons[] = {
        {"Button_createHegemony", _Son::Create, {MessBoxDialog::kOkCancel, kTextCreateTitle, kTextCreateMessage}},
        {"Button_addApply", _Son::Apply, {MessBoxDialog::kOkCancel, kTextApplyTitle, kTextApplyMessage}},
        {"Button_goHegemony", _Son::Hall, {}},
        {"Button_goRoom", _Son::Rooms, {kHallTabHegemony}},
        {"Button_oldMonarch", _Son::OldMonarch, {}},
        {"Button_oldUser", _Son::OldUser, {}},
    };
    for (const auto& s : sons) {
        // The listener runs long after this local table is gone, so the son and its parameters are
        // copied and captured by value. Capturing s by reference would leave it dangling.
        const _Son son = s.son;
        const std::vector<int> params = s.params;
        Seek<engine::Button>(s.name, panelB_)->addClickEventListener([this, son, params](engine::Widget*) {
            OpenSon(son, params);
        });
    }
    // Only sends the request. The screen changes when the answer arrives in OnMessage.
    Seek<engine::Button>("Button_update", panelB_)->addClickEventListener([](engine::Widget*) {
        SendMonarchRequest(MonarchRequest::OwnHegemony());
    });
    list_ = Seek<engine::ListView>("ListView_hegemony", panelB_);
    rowTemplate_ = Seek<engine::Panel>("Panel_hegemony", panelB_);
    rowTemplate_->setVisible(false);
    BindGmButtons();
    // While a son is open the key must not close this screen underneath it.
    BindDialogKeys(*this, [this] {
        if (!IsSon()) Close();
    });
    return true;
}

void Monarch_Hegemony::BindGmButtons() {
    // The flag is read once, when the screen is created; a later change of the stored value shows
    // only on a newly created screen.
    const bool gm = engine::UserDefault::Instance().getBoolForKey(StoreKeys::kGm, false);
    const struct {
        const char* name;
        net::MessageNumber request;
    } buttons[] = {{"Button_bug1", net::ToServer::kAdminHegemony1}, {"Button_bug2", net::ToServer::kAdminHegemony2}};
    for (const auto& b : buttons) {
        auto* button = Seek<engine::Button>(b.name, panelB_);
        button->setVisible(gm);
        button->setTouchEnabled(gm);
        // Without the flag the button is hidden, takes no touches and gets no listener, so it has
        // no request to send.
        if (!gm) continue;
        const net::MessageNumber request = b.request;
        button->addClickEventListener([request](engine::Widget*) {
            SendMonarchRequest(MonarchRequest::Administrative(request));
        });
    }
}

void Monarch_Hegemony::OpenInit() {
    // Membership is not settled until the server answers, so the two member buttons stay hidden
    // until ShowMembership runs on kOwnHegemony.
    Seek<engine::Button>("Button_goHegemony", panelB_)->setVisible(false);
    Seek<engine::Button>("Button_goRoom", panelB_)->setVisible(false);
    // Drawing before sending shows the known hegemonies at once instead of an empty list during
    // the wait.
    CreateLVHegemony();
    SendMonarchRequest(MonarchRequest::OwnHegemony());
}

void Monarch_Hegemony::ShowMembership() {
    const bool member = MonarchManager::Instance()->IsMember();
    Seek<engine::Button>("Button_createHegemony", panelB_)->setVisible(!member);
    Seek<engine::Button>("Button_addApply", panelB_)->setVisible(!member);
    Seek<engine::Button>("Button_goHegemony", panelB_)->setVisible(member);
    Seek<engine::Button>("Button_goRoom", panelB_)->setVisible(member);
}

void Monarch_Hegemony::CreateLVHegemony() {
    list_->removeAllItems();
    const MonarchManager& monarch = *MonarchManager::Instance();
    // By ranking; of two with one ranking only the lower id is listed.
    std::map<int, const MonarchObject*> byRanking;
    // The map sorts by its key, so rankings 3, 1, 2 are listed as 1, 2, 3. The pointers refer to
    // entries of the manager and are used only within this call.
    for (const auto& [id, hegemony] : monarch.hegemonies) byRanking.try_emplace(hegemony.ranking, &hegemony);
    // The row's tag is read back as the hegemony id, the same id that is handed to list_rows::Add
    // below.
    const auto select = [this](engine::Widget* row) { selected_ = row->getTag(); };
    for (const auto& [ranking, hegemony] : byRanking) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, hegemony->id, select);
        const engine::Color3B colour = hegemony->id == monarch.ownHegemony.id ? kOwnRow : kRow;
        list_rows::SetText(row, "Text_master", ui_text::NameWithId(hegemony->masterName, hegemony->masterId), colour);
        list_rows::SetText(row, "Text_userNum", externToString(hegemony->memberCount), colour);
        list_rows::SetText(row, "Text_ranking", externToString(hegemony->ranking), colour);
        list_rows::SetText(row, "Text_level", ui_text::Format(kTextOutOf, hegemony->level, kTopLevel), colour);
        list_rows::SetText(row, "Text_integral", externToString(hegemony->integral), colour);
    }
    // Comes after the loop because it works on the finished rows, and takes the same handler as a
    // click on a row.
    list_rows::ChooseFirst(list_, select);
}

void Monarch_Hegemony::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kHegemonyList) CreateLVHegemony();
    // The own hegemony decides both which buttons fit and which row is green, so both are renewed;
    // the plain list message leaves the buttons as they are.
    if (type == net::ToClient::kOwnHegemony) {
        ShowMembership();
        CreateLVHegemony();
    }
}

void Monarch_Hegemony::OnSonResult(int code, const DialogResult& result) {
    if (!result.confirmed) return;
    if (code == static_cast<int>(_Son::Create)) SendMonarchRequest(MonarchRequest::CreateHegemony());
    // A selection of 0 means that no hegemony is chosen; confirming then sends nothing.
    if (code == static_cast<int>(_Son::Apply) && selected_ != 0) SendMonarchRequest(MonarchRequest::Apply(selected_));
}

CommonBasisScene* Monarch_Hegemony::OpenSon(_Son son, std::vector<int> params) {
    // The son's number goes along as the code that OnSonResult compares, so the numbers used here
    // and there must stay the same.
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::Create:
        case _Son::Apply: return MessBoxDialog::create();
        case _Son::Hall: return Hegemony_Hall::create();
        case _Son::Rooms: return Room_Hall::create();
        case _Son::OldMonarch: return Hegemony_OldMonarch::create();
        case _Son::OldUser: return Hegemony_OldUser::create();
        }
        return nullptr;
    });
}
