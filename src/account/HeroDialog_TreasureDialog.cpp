/*
 * Lists the player's treasures in one of two tabs and sends a request to give or take one when a
 * row's button is pressed. Tab changes and treasure messages go through CreateLVTreasure, which
 * empties the list and asks AddLVTreasure for the first page; scrolling to the bottom asks it for
 * the next. Each row is added under its treasure id, which LVSelectItem reads back from the row's
 * tag to show the description. Nothing is changed locally by a request: the list moves on when the
 * server's treasure messages arrive.
 */
#include "account/HeroDialog_TreasureDialog.h"

#include "account/ClassTreasureView.h"
#include "account/Corps_Lists.h"
#include "account/Corps_TreasureItem.h"
#include "account/UserManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kCarryTabs = 2;
constexpr int kTabCarried = 1;
} // namespace

std::shared_ptr<HeroDialog_TreasureDialog> HeroDialog_TreasureDialog::create() {
    auto dialog = std::make_shared<HeroDialog_TreasureDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool HeroDialog_TreasureDialog::init() {
    LoadRoot("world/HeroDialog_TreasureDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    list_ = Seek<engine::ListView>("ListView_treasure", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_treasure", b);
    rowTemplate_->setVisible(false);
    tips_ = Seek<engine::Text>("Text_tips", b);
    corps_lists::OnScrolledToBottom(list_, [this] { AddLVTreasure(corps_lists::kNextPage); });
    // The tab index is ignored because AddLVTreasure asks tabs_ for the current tab itself, also
    // when a later page is added.
    tabs_.Bind([this, b](const std::string& name) { return Seek<engine::CheckBox>(name, b); }, kCarryTabs,
               [this](int) { CreateLVTreasure(); });
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); });
    return true;
}

void HeroDialog_TreasureDialog::OpenInit() {
    tabs_.Show(0);
    CreateLVTreasure();
}

void HeroDialog_TreasureDialog::OnButton_back(engine::Widget*) { Close(); }

// The description is cleared with the rows, since the treasure it described may no longer be
// listed.
void HeroDialog_TreasureDialog::CreateLVTreasure() {
    list_->removeAllItems();
    tips_->setString("");
    AddLVTreasure(corps_lists::kFirstPage);
}

void HeroDialog_TreasureDialog::AddLVTreasure(int rows) {
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const bool carried = tabs_.Current() == kTabCarried;
    const auto select = [this](engine::Widget* row) { LVSelectItem(row); };
    corps_lists::AddPage<UserTreasure>(
        list_, user->treasures, rows,
        [user, carried](const UserTreasure& t) { return (user->GetTreasureHero(t.id) != 0) == carried; },
        [this, user, select](int id, const UserTreasure& treasure) {
            engine::Widget* row = list_rows::Add(list_, rowTemplate_, id, select);
            corps_lists::FillTreasureItem(row, *user, treasure);
            if (auto* go = dynamic_cast<engine::Button*>(list_rows::Widget(row, "Button_go"))) {
                go->setTag(id);
                go->addClickEventListener([this, id](engine::Widget*) { OnButton_go(id); });
            }
        });
}

void HeroDialog_TreasureDialog::LVSelectItem(engine::Widget* row) {
    UserObject* user = UserManager::Instance()->Get();
    const UserTreasure* treasure = user ? user->GetTreasure(static_cast<unsigned>(row->getTag())) : nullptr;
    if (!treasure) return;
    const corps_lists::TreasureGrade g = corps_lists::GradeOf(*user, *treasure);
    tips_->setString(class_treasure_view::Description(g.skill, g.grade));
}

// Whether the treasure is carried is looked up at the press, not taken from the tab. The request
// to take it off names the carrying hero rather than the treasure, and the picker stays open for
// the refreshed list.
void HeroDialog_TreasureDialog::OnButton_go(int treasureId) {
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    if (const int carrier = user->GetTreasureHero(treasureId)) {
        SendUser(net::kRouteWorld, net::ToServer::kTakeTreasureFromHero,
                 [carrier](Sm_w& w) { return w.WriteBuff32(carrier) != 0; });
        return;
    }
    const std::vector<int>& params = GetOpenParams();
    const int heroId = params.empty() ? 0 : params[0];
    // The treasure id goes before the hero id, and a failed first write stops the second.
    SendUser(net::kRouteWorld, net::ToServer::kGiveTreasureToHero, [treasureId, heroId](Sm_w& w) {
        return w.WriteBuff32(treasureId) != 0 && w.WriteBuff32(heroId) != 0;
    });
    Close();
}

void HeroDialog_TreasureDialog::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kTreasures || type == net::ToClient::kClassTreasures) CreateLVTreasure();
}
