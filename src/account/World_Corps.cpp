/*
 * Lists the player's corps with their figures and opens the dialogs that change them. The rows are
 * drawn straight from the account record and hold no state of their own, so a change shows up when
 * a message arrives and the whole list is rebuilt. Some dialogs are opened for one corps and get
 * its id as their parameter; the others are opened from the window and get none.
 */
#include "account/World_Corps.h"

#include "account/Corps_Funds.h"
#include "account/Corps_FundsView.h"
#include "account/Corps_HeroDialog.h"
#include "account/Corps_HeroGroupDialog.h"
#include "account/Corps_SamsaraDialog.h"
#include "account/Corps_ToSamsaraDialog.h"
#include "account/Corps_TreasureDialog.h"
#include "account/UserManager.h"
#include "app/CommonUiManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"

namespace {
constexpr int kTextGroupLevel = 51039;
constexpr int kTextTreasureLevel = 52045;
constexpr int kTextSamsaraEffect = 52166;

struct RowButton {
    const char* name;
    World_Corps::_Son son;
};
// These buttons exist once in each row and act on that row's corps, so FillRow binds them.
constexpr RowButton kRowButtons[] = {{"Button_heroGroup", World_Corps::_Son::HeroGroup},
                                     {"Button_funds", World_Corps::_Son::Funds},
                                     {"Button_toSamsara", World_Corps::_Son::ToSamsara}};
// These exist once in the window and are bound once, in init.
constexpr RowButton kWinButtons[] = {{"Button_hero", World_Corps::_Son::Hero},
                                     {"Button_treasure", World_Corps::_Son::Treasure},
                                     {"Button_samsara", World_Corps::_Son::Samsara}};
} // namespace

std::shared_ptr<World_Corps> World_Corps::create() {
    auto screen = std::make_shared<World_Corps>();
    return screen->init() ? screen : nullptr;
}

bool World_Corps::init() {
    LoadRoot("world/World_Corps.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    for (const RowButton& button : kWinButtons) {
        const _Son son = button.son;
        Seek<engine::Button>(button.name, win)->addClickEventListener([this, son](engine::Widget*) { OpenSon(son); });
    }
    list_ = Seek<engine::ListView>("ListView_corps", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_corps", b);
    rowTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] {
        // With a dialog open the key must not act here, or it would close this screen beneath the
        // dialog.
        if (!IsSon()) OnButton_back(nullptr);
    });
    return true;
}

void World_Corps::OpenInit() { CreateLVCorps(); }

void World_Corps::OnButton_back(engine::Widget*) { Close(); }

void World_Corps::CreateLVCorps() {
    // Clearing comes before the account check, so a missing account leaves an empty list and not
    // stale rows.
    list_->removeAllItems();
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    // The map gives the corps in ascending id order, and the id becomes the row's tag.
    for (const auto& [id, corps] : user->corps) FillRow(list_rows::Add(list_, rowTemplate_, id), corps);
}

void World_Corps::FillRow(engine::Node* row, const UserCorps& corps) {
    list_rows::SetText(row, "Text_corps", ui_text::CorpsName(corps.id), ui_text::CorpsColour(corps.id));
    const std::array<int, 4> types = corps.GetHeroGroupType();
    // The four numbers go by position into "Text_num0" to "Text_num3"; the array and the layout
    // must keep the same order.
    for (int t = 0; t < 4; ++t) list_rows::SetText(row, "Text_num" + externToString(t), externToString(types[t]));
    list_rows::SetText(row, "Text_groupLevel", ui_text::Format(kTextGroupLevel, corps.GetHeroGroupLevel()));
    list_rows::SetText(row, "Text_treasuretLevel", ui_text::Format(kTextTreasureLevel, corps.GetHeroGroupTreasuretLevel()));
    corps_lists::ShowFunds(row, corps);
    if (corps.samsara) {
        // A bound samsara can still lack its skill data; the name is then blank while the effect
        // is shown all the same.
        list_rows::SetText(row, "Text_samsaraName", corps.samsara->skill ? corps.samsara->skill->name : std::string(),
                           CommonUiManager::Instance()->QualityText(corps.samsara->quality));
        // The effect is divided by 100 for display, so 300 goes into the text as 3.
        list_rows::SetText(row, "Text_samsaraEffect", ui_text::Format(kTextSamsaraEffect, corps.GetSamsaraEffect() / 100));
    } else {
        // Both texts are blanked on purpose, as a new row would otherwise show whatever the
        // template holds.
        list_rows::SetText(row, "Text_samsaraName", "");
        list_rows::SetText(row, "Text_samsaraEffect", "");
    }
    // Handlers keep the id and not the corps reference, so a click never depends on the record
    // that was there when the row was drawn.
    const int corpsId = corps.id;
    for (const RowButton& button : kRowButtons) {
        auto* b = dynamic_cast<engine::Button*>(list_rows::Widget(row, button.name));
        // The cast gives null for a widget that is missing or not a button; skipping it lets the
        // remaining buttons be bound.
        if (!b) continue;
        const _Son son = button.son;
        b->setTag(corpsId);
        b->addClickEventListener([this, son, corpsId](engine::Widget*) { OpenSon(son, {corpsId}); });
    }
}

void World_Corps::OnMessage(unsigned short type, Sm_r&) {
    // The rows show the corps (117), their samsara skills (121), and the
    // heroes' treasures (119, 120) in the treasure level.
    switch (type) {
    case net::ToClient::kCorps:
    case net::ToClient::kSamsaraSkills:
    case net::ToClient::kHeroes:
    // Any of the four messages redraws every row, since one corps row mixes data from several of
    // them. The message body is not read, so the account record must be up to date by now.
    case net::ToClient::kTreasures: CreateLVCorps(); return;
    default: return;
    }
}

CommonBasisScene* World_Corps::OpenSon(_Son son, std::vector<int> params) {
    // The creator keeps its own copy of the kind. Parameters are handed on unchanged: a row button
    // gives the corps id, a window button an empty list.
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::Hero: return Corps_HeroDialog::create();
        case _Son::Treasure: return Corps_TreasureDialog::create();
        case _Son::Samsara: return Corps_SamsaraDialog::create();
        case _Son::HeroGroup: return Corps_HeroGroupDialog::create();
        case _Son::Funds: return Corps_Funds::create();
        case _Son::ToSamsara: return Corps_ToSamsaraDialog::create();
        }
        // Every kind returns above, so this only answers a value outside the enum.
        return nullptr;
    });
}
