/*
 * Edits a corps's hero group as a local set of hero ids, which the server sees only when the
 * player saves. Opening copies the corps's present heroes into the set; touches, the automatic
 * fill and the samsara button then change it, and each ends in UpdateGroup(), which redraws the
 * group list and the figures from the set. The reserve list is separate: it depends on the tab and
 * the player's heroes, not on the set. Costs are added up afresh from the heroes' data records
 * instead of being kept as a running total.
 */
#include "account/Corps_HeroGroupDialog.h"

#include <algorithm>
#include <array>

#include "account/CorpsRules.h"
#include "account/Corps_Lists.h"
#include "account/HeroSetWire.h"
#include "account/Samsara_HeroSet.h"
#include "account/UserManager.h"
#include "app/CommonUiManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTypeTabs = 4;
constexpr int kTextGroupSize = 52164;
constexpr int kTextGroupCost = 51034;
constexpr int kTextSamsaraShare = 52167;
// Heroes of each type the automatic fill puts into a group.
constexpr std::array<int, 4> kFillQuota = {10, 10, 2, 2};
// A hero in this state never joins a group by the fill buttons.
constexpr int kStateKept = 1;
constexpr engine::Color3B kRed{255, 0, 0};

// A hero the player does not hold, or one without a data record, costs 0.
int CostOf(const UserObject& user, int heroId) {
    const auto it = user.heroes.find(heroId);
    return it != user.heroes.end() && it->second.hero ? it->second.hero->groupCost : 0;
}
} // namespace

std::shared_ptr<Corps_HeroGroupDialog> Corps_HeroGroupDialog::create() {
    auto dialog = std::make_shared<Corps_HeroGroupDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Corps_HeroGroupDialog::init() {
    LoadRoot("world/Corps_HeroGroupDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panel_ = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    Seek<engine::Button>("Button_save", panel_)->addClickEventListener([this](engine::Widget* w) { OnButton_save(w); });
    Seek<engine::Button>("Button_one", panel_)->addClickEventListener([this](engine::Widget* w) { OnButton_one(w); });
    Seek<engine::Button>("Button_oneSamsara", panel_)->addClickEventListener([this](engine::Widget* w) {
        OnButton_oneSamsara(w);
    });
    groupList_ = Seek<engine::ListView>("ListView_heroG", panel_);
    groupTemplate_ = Seek<engine::Panel>("Panel_heroG", panel_);
    groupTemplate_->setVisible(false);
    reserve_ = Seek<engine::ListView>("ListView_heroR", panel_);
    reserveTemplate_ = Seek<engine::Panel>("Panel_heroR", panel_);
    reserveTemplate_->setVisible(false);
    oneSamsaraText_ = Seek<engine::Text>("Text_oneSamsara", panel_);
    corps_lists::OnScrolledToBottom(reserve_, [this] { AddLVReserve(corps_lists::kNextReservePage); });
    tabs_.Bind([this](const std::string& name) { return Seek<engine::CheckBox>(name, panel_); }, kTypeTabs,
               [this](int) { CreateLVReserve(); });
    // No check for an open son is needed here, as this dialog opens none.
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); });
    return true;
}

int Corps_HeroGroupDialog::CorpsId() const {
    const std::vector<int>& params = GetOpenParams();
    return params.empty() ? 0 : params[0];
}

// Looked up anew on each call, so no pointer to the corps is held between server messages. Null
// without a user or if GetCorps() finds none.
const UserCorps* Corps_HeroGroupDialog::Corps() const {
    UserObject* user = UserManager::Instance()->Get();
    return user ? user->GetCorps(static_cast<unsigned>(CorpsId())) : nullptr;
}

// Discards whatever an earlier opening left in the set and starts from the corps's heroes. The
// samsara button and its text are shown only if the corps has a samsara skill.
void Corps_HeroGroupDialog::OpenInit() {
    group_.clear();
    const UserCorps* corps = Corps();
    const bool samsara = corps && corps->samsara;
    Seek<engine::Button>("Button_oneSamsara", panel_)->setVisible(samsara);
    oneSamsaraText_->setVisible(samsara);
    if (corps)
        for (const auto& [heroId, hero] : corps->heroes)
            if (hero) group_.insert(heroId);
    tabs_.Show(0);
    CreateLVReserve();
    UpdateGroup();
}

// Sums over the whole set on each call, so the figure follows every change to the set without
// separate bookkeeping.
int Corps_HeroGroupDialog::GetGroupCost() const {
    const UserObject* user = UserManager::Instance()->Get();
    int cost = 0;
    if (user)
        for (int heroId : group_) cost += CostOf(*user, heroId);
    return cost;
}

void Corps_HeroGroupDialog::CreateLVReserve() {
    reserve_->removeAllItems();
    AddLVReserve(corps_lists::kFirstPage);
    CommonUiManager::Instance()->ListViewSet(reserve_, groupList_);
}

// Appends the next rows to the reserve; CreateLVReserve() must empty the list first when the tab
// or the heroes change, or rows of the old selection would remain.
void Corps_HeroGroupDialog::AddLVReserve(int rows) {
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const int type = tabs_.Current();
    // The row's tag carries the hero id given when the row was added, so one handler serves all
    // rows.
    const auto touched = [this](engine::Widget* row) { AddToGroup(row->getTag()); };
    corps_lists::AddPage<UserHero>(
        reserve_, user->heroes, rows,
        [type](const UserHero& h) { return h.state == 0 && h.hero && h.hero->type == type; },
        [this, touched](int heroId, const UserHero& hero) {
            corps_lists::FillHeroItem(list_rows::Add(reserve_, reserveTemplate_, heroId, touched), hero);
        });
    CommonUiManager::Instance()->ListViewSet(reserve_, groupList_);
}

void Corps_HeroGroupDialog::AddToGroup(int heroId) {
    const UserObject* user = UserManager::Instance()->Get();
    if (!user || !user->heroes.count(heroId)) return;
    // A hero already in the group is neither charged again nor refused. The limit itself is
    // allowed: at 2100 a hero costing 50 joins, while one costing 51 brings the tip and leaves the
    // set as it was.
    if (group_.count(heroId) == 0) {
        if (GetGroupCost() + CostOf(*user, heroId) > corps_rules::kGroupCostLimit) {
            AddTips(ui_text::Get(kTextOverLimit), kRed);
        } else {
            group_.insert(heroId);
        }
    }
    UpdateGroup();
}

void Corps_HeroGroupDialog::RemoveFromGroup(int heroId) {
    group_.erase(heroId);
    UpdateGroup();
}

// Rebuilds the whole list from the set, so rows appear in ascending hero id whatever order the
// heroes were added in.
void Corps_HeroGroupDialog::UpdateGroup() {
    groupList_->removeAllItems();
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const auto touched = [this](engine::Widget* row) { RemoveFromGroup(row->getTag()); };
    for (int heroId : group_) {
        engine::Widget* row = list_rows::Add(groupList_, groupTemplate_, heroId, touched);
        corps_lists::SetHeroIcon(row, heroId);
        const auto hero = user->heroes.find(heroId);
        // A member without a record still gets a row, drawn with quality 0 and cost 0, so that he
        // can be seen and removed.
        const xmlHero* record = hero != user->heroes.end() ? hero->second.hero : nullptr;
        list_rows::SetText(row, "Text_name", corps_lists::HeroName(heroId),
                           ui_text::QualityColour(record ? record->quality : 0));
        list_rows::SetText(row, "Text_groupLevel", externToString(record ? record->groupCost : 0));
    }
    CommonUiManager::Instance()->ListViewSet(reserve_, groupList_);
    list_rows::SetText(panel_, "Text_num", ui_text::Format(kTextGroupSize, static_cast<int>(group_.size())));
    list_rows::SetText(panel_, "Text_groupLevel",
                       ui_text::Format(kTextGroupCost, GetGroupCost(), corps_rules::kGroupCostLimit));
    const UserCorps* corps = Corps();
    if (corps && corps->samsara) {
        // Only the keys matter here. With a group of 3, 7 and 9 and a skill of heroes 3, 9, 12 and
        // 15, n is 2 out of 4.
        std::map<int, int> members;
        for (int heroId : group_) members[heroId] = 0;
        int n = 0;
        for (const auto& [heroId, unused] : corps->samsara->heroes) n += members.count(heroId) ? 1 : 0;
        oneSamsaraText_->setString(samsara_view::CorpsShareLine(n, static_cast<int>(corps->samsara->heroes.size())));
    }
}

// Replaces the group instead of adding to it. Heroes of the skill whom the player does not hold,
// or who are in the kept state, are left out.
void Corps_HeroGroupDialog::OnButton_oneSamsara(engine::Widget*) {
    const UserObject* user = UserManager::Instance()->Get();
    const UserCorps* corps = Corps();
    if (!user || !corps || !corps->samsara) return;
    group_.clear();
    for (const auto& [heroId, unused] : corps->samsara->heroes) {
        const auto hero = user->heroes.find(heroId);
        if (hero != user->heroes.end() && hero->second.state != kStateKept) group_.insert(heroId);
    }
    UpdateGroup();
}

// Works on its arguments alone and leaves `group` untouched; the caller merges the returned ids.
// Present members first use up cost and quota, then candidates are gathered by type, and types 0
// to 3 are filled in that order from one common cost budget.
std::vector<int> Corps_HeroGroupDialog::AutoFill(const UserObject& user, const std::set<int>& group) {
    std::array<std::vector<const UserHero*>, 4> byType;
    std::array<int, 4> quota = kFillQuota;
    int cost = 0;
    for (int heroId : group) {
        const int c = CostOf(user, heroId);
        cost += c;
        const auto hero = user.heroes.find(heroId);
        if (hero != user.heroes.end() && hero->second.hero) {
            const int type = hero->second.hero->type;
            // A group with three heroes of type 0 leaves 7 places for that type. A quota may fall
            // below zero when the group already holds more, which is why the fill tests for <= 0.
            if (type >= 0 && type < 4) --quota[type];
        }
    }
    for (const auto& [heroId, hero] : user.heroes) {
        // A free hero (state 0) must belong to no corps, while heroes in states other than 0 and 1
        // qualify whatever their corps. This is wider than the reserve list, which shows state 0
        // only.
        const bool eligible = hero.state != kStateKept && (hero.state != 0 || hero.corps == 0);
        if (!eligible || !hero.hero || group.count(heroId)) continue;
        const int type = hero.hero->type;
        if (type >= 0 && type < 4) byType[type].push_back(&hero);
    }
    std::vector<int> added;
    for (int type = 0; type < 4; ++type) {
        std::vector<const UserHero*>& heroes = byType[type];
        // Cheapest first; the hero map's id order decides between equal costs.
        std::stable_sort(heroes.begin(), heroes.end(),
                         [](const UserHero* a, const UserHero* b) { return a->hero->groupCost < b->hero->groupCost; });
        for (const UserHero* hero : heroes) {
            // Since costs ascend, no later hero of this type could fit either, so the break ends
            // the type, not the whole fill. From a cost of 2000, heroes costing 60 and 80 join
            // (2140), one costing 90 stops the type, and the next type has 10 left to spend.
            if (quota[type] <= 0 || cost + hero->hero->groupCost > corps_rules::kGroupCostLimit) break;
            added.push_back(hero->heroId);
            cost += hero->hero->groupCost;
            --quota[type];
        }
    }
    return added;
}

void Corps_HeroGroupDialog::OnButton_one(engine::Widget*) {
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    // AutoFill() has already kept to the limit and skipped present members, so the ids go in
    // without another check.
    for (int heroId : AutoFill(*user, group_)) group_.insert(heroId);
    UpdateGroup();
}

void Corps_HeroGroupDialog::OnButton_save(engine::Widget*) {
    const int corpsId = CorpsId();
    // Copied from the set, the ids go out in ascending order without duplicates; an empty group is
    // sent as an empty list.
    const std::vector<int32_t> heroes(group_.begin(), group_.end());
    SendUser(
        net::kRouteWorld, net::ToServer::kSaveCorpsHeroes,
        [&](Sm_w& w) { return w.WriteBuff32(corpsId) != 0 && hero_set_wire::Write(w, heroes); },
        static_cast<int>(64 + hero_set_wire::WireSize(heroes.size())));
}

void Corps_HeroGroupDialog::OnButton_back(engine::Widget*) { Close(); }

void Corps_HeroGroupDialog::OnMessage(unsigned short type, Sm_r&) {
    // Only the reserve is rebuilt; the set is not reloaded from the corps, so unsaved edits
    // survive a hero update.
    if (type == net::ToClient::kHeroes) CreateLVReserve();
}
