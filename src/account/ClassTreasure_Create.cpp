/*
 * Runs the dialog in which a player picks a treasure skill and orders a new class treasure of it.
 * The list is rebuilt from the skill table, and selecting a row sets skillId_, which the price,
 * the description and the order all start from. Confirmation runs through a message box whose
 * result comes back to OnSonResult, and only there is the request sent. Server messages then
 * redraw the list or just the price.
 */
#include "account/ClassTreasure_Create.h"

#include "account/AccountPrices.h"
#include "account/ClassTreasureView.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/MessBoxDialog.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTextCreateTitle = 52047;
constexpr int kTextCreateMessage = 52048;
constexpr engine::Color3B kAffordable{0, 255, 0};
constexpr engine::Color3B kTooDear{255, 0, 0};
} // namespace

std::shared_ptr<ClassTreasure_Create> ClassTreasure_Create::create() {
    auto dialog = std::make_shared<ClassTreasure_Create>();
    // A dialog whose init fails is dropped here, and the caller gets null.
    return dialog->init() ? dialog : nullptr;
}

bool ClassTreasure_Create::init() {
    LoadRoot("world/ClassTreasure_Create.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget* w) { OnButton_ok(w); });
    money_ = Seek<engine::Text>("Text_money", win);
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    list_ = Seek<engine::ListView>("ListView_treasureSkill", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_treasureSkill", b);
    // The template only serves as the pattern for the rows, so it must not show as a row itself.
    rowTemplate_->setVisible(false);
    tips_ = Seek<engine::Text>("Text_tips", b);
    // The keys call the same handlers as the buttons, with no widget; both handlers ignore their
    // argument.
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); }, [this] { OnButton_ok(nullptr); });
    return true;
}

void ClassTreasure_Create::OnMessage(unsigned short type, Sm_r&) {
    // New class treasures change the price in every row, so the whole list is rebuilt; money
    // changes only the colour, for which ShowPrice is enough.
    if (type == net::ToClient::kClassTreasures) CreateLVTreasureSkill();
    if (type == net::ToClient::kMoney) ShowPrice();
}

void ClassTreasure_Create::CreateLVTreasureSkill() {
    // Emptied first, because this runs again on each update and would otherwise add every skill a
    // second time.
    list_->removeAllItems();
    const UserManager* users = UserManager::Instance();
    const auto select = [this](engine::Widget* row) { LVTreasureSelectItem(row); };
    for (const auto& [id, skill] : XmlManager::Instance()->TreasureSkills()) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, id, select);
        class_treasure_view::SetIcon(row->findByPath("Image_icon"), &skill);
        list_rows::SetText(row, "Text_skillName", skill.name);
        list_rows::SetText(row, "Text_money", externToString(users->GetBuyClassTreasureMoney(id)));
    }
    // Uses the same callback as a click, so skillId_, price and tips match the new rows again.
    list_rows::ChooseFirst(list_, select);
}

void ClassTreasure_Create::LVTreasureSelectItem(engine::Widget* row) {
    // The row's tag is the skill id it was added with.
    skillId_ = row->getTag();
    ShowPrice();
    const auto& skills = XmlManager::Instance()->TreasureSkills();
    const auto it = skills.find(skillId_);
    tips_->setString(it == skills.end() ? "" : it->second.tips);
}

void ClassTreasure_Create::ShowPrice() {
    // Without a row for skillId_, as with an empty list, the price shown stays as it is.
    if (!list_rows::Find(list_, skillId_)) return;
    const int price = UserManager::Instance()->GetBuyClassTreasureMoney(skillId_);
    // Stays 0 when there is no user yet or the user has no entry for this kind of money.
    int held = 0;
    if (const UserObject* user = UserManager::Instance()->Get())
        if (const auto it = user->money.find(kClassTreasureMoneyKind); it != user->money.end()) held = it->second;
    money_->setString(externToString(price));
    // Holding exactly the price is enough: 850 against 850 is green, 849 is red.
    money_->setTextColor(held >= price ? kAffordable : kTooDear);
}

void ClassTreasure_Create::OnButton_ok(engine::Widget*) {
    // The price's colour is the only warning: the server decides.
    if (!list_rows::Find(list_, skillId_)) return;
    // The box hands back the skill asked about: a redraw while it asks (108)
    // chooses the first skill again.
    OpenSon(_Son::MessBox, {MessBoxDialog::kOkCancel, kTextCreateTitle, kTextCreateMessage, skillId_});
}

void ClassTreasure_Create::OnSonResult(int code, const DialogResult& result) {
    // Results of other sons and a cancelled box end here, so nothing is sent without a
    // confirmation.
    if (code != static_cast<int>(_Son::MessBox) || !result.confirmed) return;
    // Taken from the box's result and not from skillId_, which may have moved to another row
    // meanwhile.
    const int skill = result.Value(0);
    SendUser(net::kRouteWorld, net::ToServer::kCreateClassTreasure, [skill](Sm_w& w) { return w.WriteBuff32(skill) != 0; });
}

CommonBasisScene* ClassTreasure_Create::OpenSon(_Son son, std::vector<int> params) {
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::MessBox: return MessBoxDialog::create();
        }
        // Reached only by a value outside the enum; a new son needs its own case above.
        return nullptr;
    });
}

void ClassTreasure_Create::OnButton_back(engine::Widget*) { Close(); }
