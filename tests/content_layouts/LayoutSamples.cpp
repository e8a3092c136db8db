/*
 * Fills a loaded war layout with sample rows and texts, then gathers the shown widgets so that
 * their boxes can be measured. ListsOf pairs lists with templates and row counts; FillLists clones
 * the templates and hands each clone to FillTexts, which asks TextFor for a string by widget name
 * and row. FillLists has to run before FillTexts is called on the whole layout, because that call
 * also writes into the hidden templates and only empty texts take a sample. FillTexts and
 * CollectShown both stop at list views, so rows need calls of their own.
 */
#include "LayoutSamples.h"

#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"

#include <map>
#include <set>

namespace samples {

const std::vector<ListFill>& ListsOf(const std::string& file) {
    using Rows = std::vector<ListFill>;
    // A template need not sit beside its list or share its name: the recruit lists below
    // Panel_agent0_1 clone Panel_interior from Panel_agent0_0. The template's own name matters
    // too, as FillLists passes it on to TextFor.
    static const std::map<std::string, std::vector<ListFill>> lists = {
        {"war/GameSceneUi.csb", Rows{ListFill{"Panel_field1/ListView_powerCity", "Panel_field1/Panel_powerCity", 6}}},
        {"war/UiScene_CityInterior.csb",
         Rows{ListFill{"Panel_win/ListView_soldier", "Panel_win/Panel_money", 2},
          ListFill{"Panel_win/ListView_money", "Panel_win/Panel_money", 3},
          ListFill{"Panel_win/Panel_building/ListView_building", "Panel_win/Panel_building/Panel_building", 5},
          ListFill{"Panel_win/Panel_building/ListView_buildingProduce", "Panel_win/Panel_building/Panel_buildingProduce", 3},
          ListFill{"Panel_win/Panel_recruit/ListView_recruit", "Panel_win/Panel_recruit/Panel_recruit", 2},
          ListFill{"Panel_win/Panel_recruit/ListView_recruitProduce", "Panel_win/Panel_recruit/Panel_recruitProduce", 2}}},
        {"war/UiScene_Agent.csb",
         Rows{ListFill{"Panel_win/Panel_agent0_0/ListView_building", "Panel_win/Panel_agent0_0/Panel_interior", 5},
          ListFill{"Panel_win/Panel_agent0_0/ListView_buildingAgent", "Panel_win/Panel_agent0_0/Panel_interior", 3},
          ListFill{"Panel_win/Panel_agent0_1/ListView_recruit", "Panel_win/Panel_agent0_0/Panel_interior", 2},
          ListFill{"Panel_win/Panel_agent0_1/ListView_recruitAgent", "Panel_win/Panel_agent0_0/Panel_interior", 2},
          ListFill{"Panel_win/Panel_agent1/ListView_money", "Panel_win/Panel_agent1/Panel_money", 3},
          ListFill{"Panel_win/Panel_agent1/ListView_soldier", "Panel_win/Panel_agent1/Panel_money", 2},
          ListFill{"Panel_win/Panel_agent1/ListView_city", "Panel_win/Panel_agent1/Panel_city", 4}}},
        {"war/UiScene_CityChange.csb", Rows{ListFill{"Panel_win/Pane_master/ListView_master", "Panel_win/Pane_master/Panel_master", 3}}},
        {"war/UiScene_CityOutArmy0.csb",
         Rows{ListFill{"Panel_win/Panel_hero/ListView_hero", "Panel_win/Panel_hero/Panel_hero", 9},
          ListFill{"Panel_win/Panel_hero/ListView_heroGo", "Panel_win/Panel_hero/Panel_heroGo", 3}}},
        {"war/UiScene_CityOutArmy1.csb",
         Rows{ListFill{"Panel_win/Panel_soldier/ListView_soldier", "Panel_win/Panel_money/Panel_money", 2},
          ListFill{"Panel_win/Panel_money/ListView_money", "Panel_win/Panel_money/Panel_money", 3}}},
        {"war/UiScene_BattlefieldHero.csb", Rows{ListFill{"Panel_win/Panel_hero/ListView_hero", "Panel_win/Panel_hero/Panel_hero", 8}}},
        {"war/UiScene_BattlefieldInfo.csb", Rows{ListFill{"Panel_win/Pane_info/ListView_info", "Panel_win/Pane_info/Panel_info", 2}}},
        {"war/UiScene_End.csb", Rows{ListFill{"Panel_win/Pane_info/ListView_info", "Panel_win/Pane_info/Panel_info", 6}}},
        {"war/UiScene_PowerInfo.csb",
         Rows{ListFill{"Panel_win/Panel_b/ListView_powerGroup0", "Panel_win/Panel_b/Panel_power", 3},
          ListFill{"Panel_win/Panel_b/ListView_powerGroup1", "Panel_win/Panel_b/Panel_power", 3}}},
    };
    static const std::vector<ListFill> none;
    auto it = lists.find(file);
    // An unknown file yields the shared empty list, so callers can loop unchecked; both objects
    // are static, which keeps the reference valid.
    return it == lists.end() ? none : it->second;
}

// The first matching rule answers: names that vary come first, then the fixed table, then "123"
// for a name not listed. Text_attribute3 depends on this order, being "73" in the table but a
// longer line outside a list.
std::string TextFor(const std::string& name, int row, const std::string& rowTemplate) {
    static const char* heroes[] = {"Aldric Stormborn", "Mira Vell", "Osric", "Tamsin Greyhand", "Bran of Ure",
                                   "Ysolde", "Corvin Ashe", "Hale", "Wenna Brightwater"};
    // The longest building and resource names of the data, for their rows.
    static const char* things[] = {"Town Hall", "Stud Farm", "Veterans", "Market", "Levies", "Horses"};
    static const std::set<std::string> thingRows = {"Panel_interior", "Panel_money", "Panel_building",
                                                    "Panel_recruit"};
    static const char* powers[] = {"alice", "bertrand", "cora", "dmitri", "elowen", "fenwick"};
    static const std::map<std::string, std::string> fixed = {
        {"Text_num", "12000"},          {"Text_level", "12"},          {"Text_attribute0", "88"},
        {"Text_attribute1", "64"},      {"Text_attribute3", "73"},     {"Text_work", "Ready"},
        {"Text_yield", "5000"},         {"Text_money0", "1200"},       {"Text_money1", "300"},
        {"Text_money2", "300"},         {"Text_soldierB", "120"},      {"Text_cityNum", "7"},
        {"Text_heroNum", "12"},         {"Text_soldierNum", "25000"},  {"Text_winLost", "Victory"},
        {"Text_lossSoldier", "3200"},   {"Text_lossHero", "2"},        {"Text_reduceMoney", "12000"},
        {"Text_increaseMoney", "18000"}, {"Text_powerType", "Player"}, {"Text_groupLevel", "Group level 3"},
        {"Text_treasuretLevel", "Treasure level 5"}, {"Text_samsaraName", "Iron Will"},
        {"Text_samsaraEffect", "12"},   {"Text_city", "Castlemere"},   {"Text_soldier", "2400/3000"},
        {"Text_maxLevel", "Highest level 15"}, {"Text_speedUp", "Recruiting takes 12.0 s"},
        {"Text_time", "Year 190, month 4"}, {"Text_disaster", "Drought"},
        {"Text_disasterTips", "Every month each city and army loses 10% of its gold."},
        {"Text_timer", "Time 42"},      {"Text_table", "Surrender"},
        {"Text_tips", "Leave this war now? Your power will be out of the fight."},
        {"Text_numHero", "3"},          {"Text_numSoldier", "12400"},  {"Text_numMoney", "8600"},
        {"Text_hero0", "4"},            {"Text_hero1", "3"},           {"Text_soldier0", "18200"},
        {"Text_soldier1", "9400"}};
    // Row -1 counts as row 0, so no index below is negative. The remainders wrap long lists: row 8
    // takes heroes[8], "Wenna Brightwater", but things[2], "Veterans".
    const int i = row < 0 ? 0 : row;
    if (name == "Text_name" && thingRows.count(rowTemplate)) return things[i % 6];
    if (name == "Text_name" || name == "Text_name0" || name == "Text_name1") return heroes[i % 9];
    if (name == "Text_master") return powers[i % 6];
    if (name == "Text_flagName") return std::string(powers[i % 6]).substr(0, 3);
    if (name == "Text_userInfo") return std::string(powers[i % 6]) + " (1020" + std::to_string(i) + ")";
    if (name == "Text_attribute2") return row < 0 ? "Best builder 88 (+16%)" : "51";
    if (name == "Text_attribute3" && row < 0) return "Best recruiter 73 (+12%)";
    auto it = fixed.find(name);
    return it == fixed.end() ? "123" : it->second;
}

// Texts that only hold what a screen adds under them (flags, cursors, figures).
bool IsHolder(const std::string& name) {
    if (name == "Text_flag" || name == "Text_room") return true;
    // "Text_" followed by digits alone is a holder: "Text_12" is one, "Text_hero0" is not. The
    // length test keeps out a bare "Text_", where the search finds no other character and would
    // count as a match.
    return name.size() > 5 && name.rfind("Text_", 0) == 0 && name.find_first_not_of("0123456789", 5) == std::string::npos;
}

void FillTexts(engine::Node* n, int row, const std::string& rowTemplate) {
    for (const auto& c : n->getChildren()) {
        const std::string& name = c->getName();
        auto* t = dynamic_cast<engine::Text*>(c.get());
        // A text that already has a string keeps it, so a second call changes no text filled by
        // the first.
        if (t && !name.empty() && !IsHolder(name) && t->getString().empty()) t->setString(TextFor(name, row, rowTemplate));
        if (name.rfind("Image_moneyIcon", 0) == 0 || name.rfind("Text_money", 0) == 0) c->setVisible(true);
        // The remainder is taken before 30 is added, which keeps rows' bars between 30 and 99: row
        // 0 gives 53, row 2 gives 99, row 3 drops back to 52.
        if (auto* bar = dynamic_cast<engine::LoadingBar*>(c.get())) bar->setPercent(float(30 + 23 * (row + 1) % 70));
        if (auto* s = dynamic_cast<engine::Slider*>(c.get())) s->setPercent(25 * (row + 1) % 100);
        // The test is on the child, so a list view below is left out while a row handed in as `n`
        // is walked.
        if (!dynamic_cast<engine::ListView*>(c.get())) FillTexts(c.get(), row, rowTemplate);
    }
}

// The returned pointers are borrowed from the lists that hold the rows, so they serve only while
// the layout lives. A second call would append a second set of rows.
std::vector<engine::Node*> FillLists(engine::Node* root, const std::string& file) {
    std::vector<engine::Node*> rows;
    for (const ListFill& fill : ListsOf(file)) {
        auto* list = dynamic_cast<engine::ListView*>(root->findByPath(fill.list));
        engine::Node* templ = root->findByPath(fill.rowTemplate);
        // A path that finds nothing, or a list node of another type, drops this entry; the
        // remaining ones are still filled.
        if (!list || !templ) continue;
        for (int i = 0; i < fill.rows; ++i) {
            engine::NodePtr row = templ->clone();
            // The template is hidden, so its copy has to be switched on.
            row->setVisible(true);
            FillTexts(row.get(), i, templ->getName());
            list->pushBackCustomItem(row);
            rows.push_back(row.get());
        }
        list->doLayout();
    }
    return rows;
}

void CollectShown(engine::Node* n, std::vector<engine::Node*>& out) {
    for (const auto& c : n->getChildren()) {
        // A hidden node takes its whole subtree with it, which keeps the row templates' texts out
        // of the result.
        if (!c->isVisible()) continue;
        // Panels are walked through but not reported, and a list view is a panel too. A node that
        // is no Widget is not reported either, though its children are still visited.
        if (dynamic_cast<engine::Widget*>(c.get()) && !dynamic_cast<engine::Panel*>(c.get())) out.push_back(c.get());
        if (!dynamic_cast<engine::ListView*>(c.get())) CollectShown(c.get(), out);
    }
}

} // namespace samples
