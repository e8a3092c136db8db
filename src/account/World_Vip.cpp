/*
 * Lists the VIP grades from XmlManager with their expiry and a price per choice, and buys one
 * after a confirmation. The list is drawn at once from known data after the request is sent, and
 * again on kVipExpiry. A purchase runs from the buy button through Confirm and the message box to
 * OnSonResult, which sends it; grade and choice travel in the box's parameters, not in members.
 */
#include "account/World_Vip.h"

#include "account/AccountPrices.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "app/ExternTime.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTextNotActive = 52106;
constexpr int kTextConfirmTitle = 52107;
constexpr int kTextConfirmMessage = 52108;
constexpr engine::Color3B kActive{0, 255, 0};
constexpr engine::Color3B kInactive{139, 105, 20};
} // namespace

std::shared_ptr<World_Vip> World_Vip::create() {
    auto dialog = std::make_shared<World_Vip>();
    return dialog->init() ? dialog : nullptr;
}

bool World_Vip::init() {
    LoadRoot("world/World_Vip.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    list_ = Seek<engine::ListView>("ListView_vip", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_vip", b);
    rowTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); });
    return true;
}

void World_Vip::OpenInit() {
    SendUser(net::kRouteWorld, net::ToServer::kVipRequest, [](Sm_w&) { return true; });
    CreateLVVip();
}

void World_Vip::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kVipExpiry) CreateLVVip();
}

void World_Vip::CreateLVVip() {
    list_->removeAllItems();
    const UserObject* user = UserManager::Instance()->Get();
    for (const auto& [grade, vip] : XmlManager::Instance()->Vips()) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, grade);
        // Stays 0 without a user or a record for the grade, and no positive server time is below
        // it, so the grade shows as not active.
        int expiry = 0;
        if (user)
            if (const auto it = user->vipExpiry.find(grade); it != user->vipExpiry.end()) expiry = it->second;
        // The comparison is strict: with an expiry of 1000 the grade is active at 999 and inactive
        // at 1000.
        const bool active = user && user->GetServerTimeNow() < expiry;
        const engine::Color3B colour = active ? kActive : kInactive;
        list_rows::SetText(row, "Text_text", vip.name, colour);
        list_rows::SetText(row, "Text_endTime", active ? externSTToS_year(expiry) : ui_text::Get(kTextNotActive), colour);
        // Only the first reward entry is used: its key selects the icon and its value is the base
        // of the price. An empty reward gives 0 for both, which avoids reading begin() of an empty
        // container.
        const int kind = vip.reward.empty() ? 0 : vip.reward.begin()->first;
        const int daily = vip.reward.empty() ? 0 : vip.reward.begin()->second;
        for (int choice = 0; choice < kVipChoices; ++choice) {
            // The number completes the widget names, so choice 1 fills Image_icon1, Text_num1 and
            // Button_buy1.
            const std::string n = externToString(choice);
            if (auto* icon = dynamic_cast<engine::ImageView*>(row->findByPath("Image_icon" + n)))
                icon->loadTexture(externToSprintf("mMoney%d.png", kind), engine::TextureResType::SpriteFrame);
            list_rows::SetText(row, "Text_num" + n, externToString(VipPrice(daily, choice)));
            engine::Widget* buy = list_rows::Widget(row, "Button_buy" + n);
            // The handlers read the grade back from this tag, while the choice is captured by the
            // listener.
            buy->setTag(grade);
            buy->addClickEventListener([this, choice](engine::Widget* w) {
                // Any choice other than 0 goes to OnButton_buy1, so a third choice would need its
                // own branch.
                choice == 0 ? OnButton_buy0(w) : OnButton_buy1(w);
            });
        }
    }
}

void World_Vip::OnButton_buy0(engine::Widget* sender) { Confirm(sender->getTag(), 0); }
void World_Vip::OnButton_buy1(engine::Widget* sender) { Confirm(sender->getTag(), 1); }

void World_Vip::Confirm(int grade, int choice) {
    // Grade and choice follow the three values for the box and come back as result.Value(0) and
    // result.Value(1).
    OpenSon(_Son::MessBox, {MessBoxDialog::kOkCancel, kTextConfirmTitle, kTextConfirmMessage, grade, choice});
}

void World_Vip::OnSonResult(int code, const DialogResult& result) {
    if (code != static_cast<int>(_Son::MessBox) || !result.confirmed) return;
    const int grade = result.Value(0), choice = result.Value(1);
    // The fields go out as grade, then choice, and && stops at the first failed write.
    SendUser(net::kRouteWorld, net::ToServer::kBuyVip,
             [&](Sm_w& w) { return w.WriteBuff32(grade) != 0 && w.WriteBuff32(choice) != 0; });
}

CommonBasisScene* World_Vip::OpenSon(_Son son, std::vector<int> params) {
    // The number passed on is the code OnSonResult checks, so both must use the same _Son value.
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::MessBox: return MessBoxDialog::create();
        }
        return nullptr;
    });
}

void World_Vip::OnButton_back(engine::Widget*) { Close(); }
