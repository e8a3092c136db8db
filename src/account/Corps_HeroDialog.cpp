/*
 * Lists the player's free heroes of the type chosen by the tabs and lets each row put on or take
 * off a treasure. A rebuild empties the list and adds a first page, and scrolling to the bottom
 * appends further ones through the same method. A button press only sends a request or opens the
 * treasure picker; the rows change when the server's hero or treasure message triggers another
 * rebuild.
 */
#include "account/Corps_HeroDialog.h"

#include "account/Corps_Lists.h"
#include "account/Corps_TreasureItem.h"
#include "account/HeroDialog_TreasureDialog.h"
#include "account/UserManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTypeTabs = 4;
constexpr int kTextUnknownTreasure = 52049;
constexpr int kTextEquip = 52064;
constexpr int kTextTakeOff = 52065;
} // namespace

std::shared_ptr<Corps_HeroDialog> Corps_HeroDialog::create() {
    auto dialog = std::make_shared<Corps_HeroDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Corps_HeroDialog::init() {
    LoadRoot("world/Corps_HeroDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    list_ = Seek<engine::ListView>("ListView_hero", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_hero", b);
    // The template stays in the layout as the pattern for new rows, so it is hidden itself.
    rowTemplate_->setVisible(false);
    corps_lists::OnScrolledToBottom(list_, [this] { AddLVHero(corps_lists::kNextPage); });
    tabs_.Bind([this, b](const std::string& name) { return Seek<engine::CheckBox>(name, b); }, kTypeTabs,
               [this](int) { CreateLVHero(); });
    BindDialogKeys(*this, [this] {
        // Ignored while the treasure picker is open, so the dialog does not close beneath it.
        if (!IsSon()) OnButton_back(nullptr);
    });
    return true;
}

void Corps_HeroDialog::OpenInit() {
    tabs_.Show(0);
    CreateLVHero();
}

void Corps_HeroDialog::OnButton_back(engine::Widget*) { Close(); }

// Starts again from the first page, so pages already loaded by scrolling have to be scrolled in
// again.
void Corps_HeroDialog::CreateLVHero() {
    list_->removeAllItems();
    AddLVHero(corps_lists::kFirstPage);
}

void Corps_HeroDialog::AddLVHero(int rows) {
    UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const int type = tabs_.Current();
    corps_lists::AddPage<UserHero>(
        list_, user->heroes, rows,
        [type](const UserHero& h) { return h.state == 0 && h.hero && h.hero->type == type; },
        [this, user](int heroId, const UserHero& hero) {
            engine::Widget* row = list_rows::Add(list_, rowTemplate_, heroId);
            corps_lists::FillHeroItem(row, hero);
            std::string skill;
            if (hero.treasure) {
                const corps_lists::TreasureGrade g = corps_lists::GradeOf(*user, *hero.treasure);
                // Three outcomes: a treasure whose grade is not known gets the unknown text, a
                // known one shows its skill's name, and a known one without a skill leaves the
                // field empty. A hero without a treasure also keeps it empty.
                skill = !g.known ? ui_text::Get(kTextUnknownTreasure) : g.skill ? g.skill->name : std::string();
            }
            list_rows::SetText(row, "Text_treasureSkill", skill);
            if (auto* go = dynamic_cast<engine::Button*>(list_rows::Widget(row, "Button_go"))) {
                go->setTag(heroId);
                go->setTitleText(ui_text::Get(hero.treasure ? kTextTakeOff : kTextEquip));
                // The handler keeps the id and not the hero, who is looked up again on the press,
                // since server messages may have changed the player's data by then.
                go->addClickEventListener([this, heroId](engine::Widget*) { OnButton_go(heroId); });
            }
        });
}

// Decides by the hero's treasure at the time of the press, not by the button's caption. A hero who
// is no longer there is ignored.
void Corps_HeroDialog::OnButton_go(int heroId) {
    UserObject* user = UserManager::Instance()->Get();
    const UserHero* hero = user ? user->GetHero(static_cast<unsigned>(heroId)) : nullptr;
    if (!hero) return;
    if (hero->treasure) {
        SendUser(net::kRouteWorld, net::ToServer::kTakeTreasureFromHero,
                 [heroId](Sm_w& w) { return w.WriteBuff32(heroId) != 0; });
        return;
    }
    OpenSonWith(static_cast<int>(_Son::Treasure), {heroId}, [] { return HeroDialog_TreasureDialog::create(); });
}

void Corps_HeroDialog::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kHeroes || type == net::ToClient::kTreasures) CreateLVHero();
}
