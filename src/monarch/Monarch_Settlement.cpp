/*
 * Draws the settlement stored with the user: the sums at the top, then one row per territory with
 * its own inner list of rewards. Everything happens in OpenInit, which runs on opening and again
 * when a settlement message arrives. The screen sends no request and keeps no copy of the figures,
 * so each run reads the user's current settlement.
 */
#include "monarch/Monarch_Settlement.h"

#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "account/MailRewards.h"
#include "common_ui/RewardRow.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "monarch/NestedList.h"
#include "net/MessageNumber.h"

namespace {
constexpr int kTextDays = 52076;
constexpr int kTextAddition = 52063;
constexpr int kTextPending = 52055;
constexpr int kTextSettled = 52054;
constexpr int kMoneyKind0 = 0, kMoneyKind1 = 1;

// Looks up kind first, then id, and gives 0 when either is absent. With totals {0: {1: 250}}, kind
// 0 and id 1 give 250, while id 0 or any other kind gives 0.
int Total(const RewardTable& totals, int kind, int id) {
    auto k = totals.find(kind);
    if (k == totals.end()) return 0;
    auto i = k->second.find(id);
    return i == k->second.end() ? 0 : i->second;
}

// A reward of a settled territory. A treasure reward names its skill here.
void FillReward(engine::Node* row, int kind, int id, int amount) {
    if (kind != kRewardClassTreasure) {
        reward_row::Fill(row, kind, id, amount);
        return;
    }
    const auto& skills = XmlManager::Instance()->TreasureSkills();
    const auto skill = skills.find(id);
    // The icon changes only if the widget is an image and the skill is known. Otherwise the row
    // keeps the template's icon, and the amount below is still written.
    if (auto* icon = dynamic_cast<engine::ImageView*>(list_rows::Widget(row, "Image_icon")); icon && skill != skills.end())
        icon->loadTexture(externToSprintf("treasureIcon/icon_%d.jpg", skill->second.value7),
                          engine::TextureResType::SpriteFrame);
    list_rows::SetText(row, "Text_num", externToString(amount));
}
} // namespace

std::shared_ptr<Monarch_Settlement> Monarch_Settlement::create() {
    auto screen = std::make_shared<Monarch_Settlement>();
    return screen->init() ? screen : nullptr;
}

bool Monarch_Settlement::init() {
    LoadRoot("monarch/Monarch_Settlement.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panelB_ = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    list_ = Seek<engine::ListView>("ListView_settlement", panelB_);
    rowTemplate_ = Seek<engine::Panel>("Panel_settlement", panelB_);
    // The panel serves as the pattern for the rows and must not appear as an entry itself.
    rowTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] { Close(); });
    return true;
}

void Monarch_Settlement::OpenInit() {
    list_->removeAllItems();
    UserObject* user = UserManager::Instance()->Get();
    // Without a user the reference binds to this default settlement, so the code below needs no
    // null checks. It is static so that the object outlives any use of the reference.
    static const UserSettlement kNone;
    const UserSettlement& settlement = user ? user->settlement : kNone;
    Seek<engine::Text>("Text_money0", panelB_)->setString(externToString(settlement.value2));
    Seek<engine::Text>("Text_money1", panelB_)->setString(externToString(settlement.value3));
    Seek<engine::Text>("Text_day", panelB_)->setString(ui_text::Format(kTextDays, settlement.value1));
    // The outer key 0 picks the group of money rewards; the inner key is the money kind.
    Seek<engine::Text>("Text_addMoney0", panelB_)
        ->setString(ui_text::Format(kTextAddition, Total(settlement.totals, 0, kMoneyKind0)));
    Seek<engine::Text>("Text_addMoney1", panelB_)
        ->setString(ui_text::Format(kTextAddition, Total(settlement.totals, 0, kMoneyKind1)));
    for (const auto& [id, entry] : settlement.territories) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, id);
        const xmlTerritory* record = XmlManager::Instance()->GetxmlTerritory(id);
        // A territory without a record is still listed, with its id as the name.
        list_rows::SetText(row, "Text_name", record ? record->name : externToString(id));
        // State 0 or lower counts as pending, 1 and above as settled; text and colour both follow
        // this one test.
        const bool pending = entry.state < 1;
        list_rows::SetText(row, "Text_state", ui_text::Get(pending ? kTextPending : kTextSettled),
                           pending ? kPending : kSettled);
        // Each territory row has its own inner list, so list and template are taken from the new
        // row every time. The result holds the template and has to live until the reward loops are
        // done. If it is not usable, the row keeps just its name and state.
        const NestedList rewards = TakeNestedList(row, "ListView_money", "Panel_money");
        if (!rewards.Ok()) continue;
        // Rewards are nested by kind and then by id, and each pair becomes one inner row: {0: {0:
        // 50, 1: 20}} gives two rows of kind 0.
        for (const auto& [kind, byId] : entry.rewards)
            for (const auto& [what, amount] : byId)
                FillReward(list_rows::Add(rewards.list, rewards.rowTemplate.get(), what), kind, what, amount);
    }
}

void Monarch_Settlement::OnMessage(unsigned short type, Sm_r&) {
    // OpenInit can be repeated freely because it empties the list before filling it.
    if (type == net::ToClient::kSettlement) OpenInit();
}
