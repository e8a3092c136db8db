// The corps screens on the test driver with a scripted server: the overview
// rows and the buttons to the dialogs, the paged hero and treasure lists and
// their tabs, the treasure and samsara stores with their counts, prices and
// requests, the hero group editor's limit, quotas and save, the funds with
// the hero picker, and binding samsara skills.
#include <gtest/gtest.h>

#include "CorpsFixture.h"
#include "account/Corps_Funds.h"
#include "account/Corps_HeroDialog.h"
#include "account/Corps_HeroGroupDialog.h"
#include "account/Corps_SamsaraDialog.h"
#include "account/Corps_ToSamsaraDialog.h"
#include "account/Corps_TreasureDialog.h"
#include "account/HeroDialog_TreasureDialog.h"
#include "account/UserManager.h"
#include "account/World_Corps.h"
#include "app/ExternFormat.h"
#include "common_ui/HeroDialog.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "net/MessageNumber.h"

namespace {

using namespace corps_test;
namespace C = net::ToClient;
namespace S = net::ToServer;

// Expected strings are looked up by id in the same table at run time, so the checks hold whatever
// the wording is and compare which entry a screen uses and how it is filled in.
std::string Text(int id) { return XmlManager::Instance()->GetText(id); }

class CorpsDialogsTest : public CorpsScreenTest {
protected:
    // Heroes of `records`, free (state 0, no corps) unless said otherwise.
    void GiveFree(const std::vector<HeroRecord>& records) {
        std::vector<Hero> heroes;
        for (const HeroRecord& r : records) heroes.push_back({r.id});
        GiveHeroes(heroes);
    }
    // Gives n consecutive ids starting at `first`: Ids(900, 3) is 900, 901, 902, and n = 0 gives
    // an empty list. The tests use it with the same first id and count as Records(), so heroes,
    // corps lists and records line up.
    static std::vector<int> Ids(int first, int n) {
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) ids.push_back(first + i);
        return ids;
    }
    // The 16-bit hero ids of a 117 request after its corps id.
    static std::vector<int> SavedHeroes(const Request& r, int& corpsId) {
        // The reads must follow the order of the message: a 32-bit corps id, a 32-bit count, then
        // that many 16-bit hero ids. Taking one out of order would shift all that come after it.
        Sm_r body = r.Body();
        corpsId = body.ReadBuff32();
        const int n = body.ReadBuff32();
        std::vector<int> ids;
        // The cast keeps ids in the range 0 to 65535. An id of 40000 that came back as a signed
        // 16-bit value would read as -25536, and the cast turns it into 40000 again.
        for (int i = 0; i < n; ++i) ids.push_back(static_cast<unsigned short>(body.ReadBuff16()));
        return ids;
    }
    // Counts the heroes of the editor's current group that have the given type in the hero
    // records. An id without a record counts for no type, so the four type counts add up to the
    // group size only when each hero has a record.
    int GroupTypeCount(const Corps_HeroGroupDialog& d, int type) const {
        int n = 0;
        for (int id : d.GetGroup()) {
            const xmlHero* record = XmlManager::Instance()->GetXmlHero(id);
            n += record && record->type == type ? 1 : 0;
        }
        return n;
    }
};

// Tests both sides of the limit of 2150. The group costs 20 x 105 = 2100, so the hero of 50 brings
// it to exactly 2150 and is accepted, while the one of 51 would make 2151 and is refused. A total
// equal to the limit is therefore allowed.
TEST_F(CorpsDialogsTest, TheGroupEditorAddsAHeroUpToTheLimitAndRefusesOnePast) {
    // A group of 2100 (20 heroes of 105) and two reserve heroes of 50 and 51.
    AddHeroRecords(Records(900, 20, 1, 105));
    AddHeroRecords({{950, 0, 0, 50}, {951, 0, 0, 51}});
    std::vector<Hero> heroes;
    // The fields after the id are the state and the corps: these twenty are free heroes of corps
    // 1. The two given by id alone belong to no corps and so appear in the reserve.
    for (int id : Ids(900, 20)) heroes.push_back({id, 0, 1});
    heroes.push_back({950});
    heroes.push_back({951});
    GiveHeroes(heroes);
    GiveCorps({{1, Ids(900, 20)}});
    const struct {
        int hero;
        bool added;
    } cases[] = {{950, true}, {951, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        // Each case opens a new editor, and nothing is saved in between, so the hero added in the
        // first case is not in the group when the second one starts. The assertion on 2100 checks
        // that.
        auto* editor = Open(Corps_HeroGroupDialog::create(), {1}, 3);
        ASSERT_EQ(editor->GetGroupCost(), 2100);
        ASSERT_EQ(RowTags("**/ListView_heroR"), (std::vector<int>{950, 951}));
        // The row index is worked out from the id: row 0 is hero 950 and row 1 is hero 951, an
        // order the assertion before it has established.
        ASSERT_TRUE(h.driver.tap("**/ListView_heroR[" + std::to_string(c.hero - 950) + "]"));
        EXPECT_EQ(editor->GetGroup().count(c.hero), c.added ? 1u : 0u);
        EXPECT_EQ(editor->GetGroupCost(), c.added ? 2100 + 50 : 2100);
        EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_groupLevel"),
                  externToSprintf(Text(51034).c_str(), c.added ? 2150 : 2100, 2150));
        EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_num"), externToSprintf(Text(52164).c_str(), c.added ? 21 : 20));
        // A hero in the group is marked in the reserve.
        EXPECT_EQ(BackgroundOf("**/ListView_heroR[" + std::to_string(c.hero - 950) + "]"), c.added ? kMarked : kNormal);
        if (!c.added) {
            // The refusal is given as a red text that may take some frames to appear, so the test
            // runs until it is shown before reading it. The cost and the group were already
            // checked as unchanged.
            ASSERT_TRUE(h.RunUntil([&] { return h.driver.isShown("**/Text_text"); }));
            EXPECT_EQ(h.driver.textOf("**/Text_text"), Text(Corps_HeroGroupDialog::kTextOverLimit));
            EXPECT_EQ(h.driver.textColorOf("**/Text_text"), kRed);
        }
    }
}

// Follows one group through the editor: opened, one hero added, one removed, then saved. Neither
// the corps list {903, 901, 999} nor the records are in id order, and the costs would give another
// order, so the rows 901, 903 show that the list is sorted by id.
TEST_F(CorpsDialogsTest, TheGroupListIsSortedTouchingARowRemovesItAndSaveSendsTheList) {
    AddHeroRecords({{903, 0, 0, 80}, {901, 1, 2, 90}, {905, 2, 0, 100}});
    GiveHeroes({{901, 0, 2}, {903, 0, 2}, {905}});
    // The corps names a hero the player does not have: it is left out.
    GiveCorps({{2, {903, 901, 999}}});
    auto* editor = Open(Corps_HeroGroupDialog::create(), {2}, 3);
    EXPECT_EQ(RowTags("**/ListView_heroG"), (std::vector<int>{901, 903}));
    EXPECT_EQ(h.driver.textOf("**/ListView_heroG[0]/Text_groupLevel"), "90");
    // The reserve shows one hero type per tab. Hero 905 is of type 2, so its tab has to be chosen
    // before row 0 of the reserve can be that hero.
    ASSERT_TRUE(h.driver.tap("**/CheckBox_select2"));
    ASSERT_EQ(RowTags("**/ListView_heroR"), std::vector<int>{905});
    ASSERT_TRUE(h.driver.tap("**/ListView_heroR[0]"));
    EXPECT_EQ(RowTags("**/ListView_heroG"), (std::vector<int>{901, 903, 905}));
    // Row 1 is 903, between 901 and 905. Taking the middle one out shows that the touched row is
    // removed and not simply the first or last.
    ASSERT_TRUE(h.driver.tap("**/ListView_heroG[1]"));
    EXPECT_EQ(RowTags("**/ListView_heroG"), (std::vector<int>{901, 905}));
    // What is left is 901 at 90 and 905 at 100; the 80 of hero 903 has been taken off again.
    EXPECT_EQ(editor->GetGroupCost(), 190);
    // No samsara skill: its button and text are hidden.
    EXPECT_FALSE(h.driver.isShown("**/Panel_b/Button_oneSamsara"));
    EXPECT_FALSE(h.driver.isShown("**/Panel_b/Text_oneSamsara"));
    Shot("corps_hero_group");
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_save"));
    const Request r = h.NextRequestOfType(S::kSaveCorpsHeroes);
    ASSERT_EQ(r.route, 1);
    int corpsId = 0;
    // The request carries the whole new group and not the changes made to it. Hero 999, which the
    // corps named but the player lacks, is not sent back.
    EXPECT_EQ(SavedHeroes(r, corpsId), (std::vector<int>{901, 905}));
    EXPECT_EQ(corpsId, 2);
}

// Here the quotas stop the fill and not the cost: ten heroes of 12, ten of 11, two of 15 and two
// of 14 come to 120 + 110 + 30 + 28 = 288, far below 2150. Each type has more heroes than its
// quota, so a quota that was ignored would show as a higher count.
TEST_F(CorpsDialogsTest, TheAutomaticFillTakesTheQuotasCheapestFirstWithinTheLimit) {
    // Plenty of cheap heroes of every type.
    AddHeroRecords(Records(900, 12, 0, 12));
    AddHeroRecords(Records(920, 12, 1, 11));
    AddHeroRecords(Records(940, 3, 2, 15));
    AddHeroRecords(Records(950, 3, 3, 14));
    std::vector<Hero> heroes;
    for (int id : Ids(900, 12)) heroes.push_back({id});
    for (int id : Ids(920, 12)) heroes.push_back({id});
    for (int id : Ids(940, 3)) heroes.push_back({id});
    for (int id : Ids(950, 3)) heroes.push_back({id});
    GiveHeroes(heroes);
    GiveCorps({{1, {}}});
    auto* editor = Open(Corps_HeroGroupDialog::create(), {1}, 3);
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_one"));
    // Indexed by hero type: ten each of types 0 and 1, two each of types 2 and 3, which makes the
    // 24 heroes expected at the end.
    const int quota[4] = {10, 10, 2, 2};
    for (int t = 0; t < 4; ++t) EXPECT_EQ(GroupTypeCount(*editor, t), quota[t]) << "type " << t;
    // All twelve heroes of type 0 cost 12, so the id decides between them: 900 is among the ten
    // taken and 911, the last, is left out.
    EXPECT_EQ(editor->GetGroup().count(900), 1u);
    EXPECT_EQ(editor->GetGroup().count(911), 0u);
    // A second fill adds nothing: the quotas count the group's heroes.
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_one"));
    EXPECT_EQ(editor->GetGroup().size(), 24u);
}

// In type 0 the fill goes by cost: 955 for 1 makes 2101, 950 for 30 makes 2131, and 951 would make
// 2161, so the type ends there. The next type still gets its turn, and 952 for 19 brings the group
// to exactly 2150.
TEST_F(CorpsDialogsTest, TheAutomaticFillStopsATypeAtItsFirstHeroPastTheLimitAndSkipsTheIneligible) {
    // The group costs 2100; type 0 heroes of 30 (the second would pass 2150),
    // a type 1 hero of 19 that still fits (2150 in all), and heroes the fill must leave:
    // one kept (state 1) and one free in another corps.
    AddHeroRecords(Records(900, 20, 3, 105));
    AddHeroRecords({{950, 0, 0, 30}, {951, 0, 0, 30}, {952, 1, 0, 19}, {953, 0, 0, 1}, {954, 0, 0, 1}, {955, 0, 0, 1}});
    std::vector<Hero> heroes;
    for (int id : Ids(900, 20)) heroes.push_back({id, 0, 1});
    heroes.push_back({950});
    heroes.push_back({951});
    heroes.push_back({952});
    heroes.push_back({953, 1});
    heroes.push_back({954, 0, 2});
    heroes.push_back({955, 2, 2}); // state other than 0 and 1: taken even from another corps
    GiveHeroes(heroes);
    GiveCorps({{1, Ids(900, 20)}, {2, {954, 955}}});
    auto* editor = Open(Corps_HeroGroupDialog::create(), {1}, 3);
    // This is a copy, so the direct call to AutoFill leaves the editor's own group alone, and the
    // tap on the button afterwards starts from the same 2100.
    std::set<int> before = editor->GetGroup();
    const std::vector<int> added = Corps_HeroGroupDialog::AutoFill(*UserManager::Instance()->Get(), before);
    // The returned list holds the added heroes in the order they were chosen: type by type, and
    // within type 0 the cheaper 955 ahead of 950 although its id is higher.
    EXPECT_EQ(added, (std::vector<int>{955, 950, 952}));
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_one"));
    EXPECT_EQ(editor->GetGroupCost(), 2150);
}

// Of the skill's four heroes, 900 is in the group, 901 is held in state 1, 902 is held in state 3
// and 903 is not the player's. Only 900 and 902 end up in the group, so state 1 excludes a hero
// here just as it does in the automatic fill.
TEST_F(CorpsDialogsTest, TheSamsaraButtonSetsTheGroupToTheSkillsHeldHeroes) {
    AddHeroRecords({{900, 0, 0, 10}, {901, 0, 0, 10}, {902, 0, 0, 10}, {903, 0, 0, 10}});
    GiveHeroes({{900, 0, 1}, {901, 1}, {902, 3}});
    GiveCorps({{1, {900}}});
    GiveSamsara({{7, 2, {900, 901, 902, 903}, 1}});
    auto* editor = Open(Corps_HeroGroupDialog::create(), {1}, 3);
    EXPECT_TRUE(h.driver.isShown("**/Panel_b/Button_oneSamsara"));
    // The text gives how many of the skill's heroes are in the group, how many the skill has, and
    // the effect divided by 100. Before the tap that is 1 of 4, as only 900 is in the group;
    // afterwards it is 2 of 4.
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_oneSamsara"),
              externToSprintf(Text(52167).c_str(), 1, 4, UserManager::GetSamsaraEffect(1) / 100));
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_oneSamsara"));
    EXPECT_EQ(editor->GetGroup(), (std::set<int>{900, 902}));
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_oneSamsara"),
              externToSprintf(Text(52167).c_str(), 2, 4, UserManager::GetSamsaraEffect(2) / 100));
}

// There are 25 heroes of type 0, but 903 has state 2, which leaves 24 for both lists. The two
// heroes of type 1 stay out of the first tab and are used for the change of tab at the end.
TEST_F(CorpsDialogsTest, TheReserveAndTheHeroListArePagedFifteenThenFourOrSix) {
    AddHeroRecords(Records(900, 25, 0, 10));
    AddHeroRecords(Records(930, 2, 1, 10));
    std::vector<Hero> heroes;
    for (int id : Ids(900, 25)) heroes.push_back({id, id == 903 ? 2 : 0});
    for (int id : Ids(930, 2)) heroes.push_back({id});
    GiveHeroes(heroes);
    GiveCorps({{1, {}}});
    // The reserve: 15, then 4 a scroll; a hero whose state is not 0 is not listed.
    Open(Corps_HeroGroupDialog::create(), {1}, 3);
    // Each count is checked before the scroll that follows it. 15 grows to 19 and 23, then by the
    // single hero left to 24, and the second 24 shows that a scroll at the end of the list adds
    // nothing.
    const size_t reserve[] = {15, 19, 23, 24, 24};
    for (size_t n : reserve) {
        EXPECT_EQ(h.driver.itemCount("**/ListView_heroR"), n);
        ScrollToEnd("**/ListView_heroR");
    }
    EXPECT_EQ(RowTags("**/ListView_heroR").back(), 924);
    // The hero list: 15, then 6 a scroll; a tab lists its type from the start.
    Open(Corps_HeroDialog::create(), {}, 0);
    // Six rows a scroll: 15, 21, and then just the three remaining heroes for 24. A result of 25
    // would mean that hero 903 with state 2 was listed too.
    const size_t list[] = {15, 21, 24};
    for (size_t n : list) {
        EXPECT_EQ(h.driver.itemCount("**/ListView_hero"), n);
        ScrollToEnd("**/ListView_hero");
    }
    ASSERT_TRUE(h.driver.tap("**/CheckBox_select1"));
    EXPECT_EQ(RowTags("**/ListView_hero"), (std::vector<int>{930, 931}));
    ASSERT_TRUE(h.driver.tap("**/CheckBox_select0"));
    // The list had grown to 24 rows before the tabs were changed. Coming back gives the first page
    // of 15 again, so a tab does not keep how far it was scrolled.
    EXPECT_EQ(h.driver.itemCount("**/ListView_hero"), 15u);
}

// Each row has one button with two uses, decided by whether the hero carries a treasure. Hero 900
// carries treasure 7 and his button takes it off; hero 901 carries none and his button opens the
// picker.
TEST_F(CorpsDialogsTest, AHeroWithoutTreasureOpensThePickerAndOneWithATreasureTakesItOff) {
    AddHeroRecords({{900, 0, 1, 10}, {901, 0, 0, 10}});
    GiveHeroes({{900}, {901}});
    GiveClassTreasures({{50, 321, 1, 42, 1}});
    // Each entry is a treasure id, its class and the hero carrying it, with 0 for no hero. Class
    // 77 of treasure 9 is not among the classes given, which makes it the unknown one.
    GiveTreasures({{7, 50, 900}, {8, 50, 0}, {9, 77, 0}});
    auto* dialog = Open(Corps_HeroDialog::create(), {}, 0);
    const xmlTreasureSkill* skill = XmlManager::Instance()->GetxmlTreasureSkill(1);
    EXPECT_EQ(h.driver.textOf("**/ListView_hero[0]/Text_treasureSkill"), skill->name);
    EXPECT_EQ(h.driver.textOf("**/ListView_hero[0]/Button_go"), Text(52065));
    EXPECT_EQ(h.driver.textOf("**/ListView_hero[1]/Button_go"), Text(52064));
    EXPECT_EQ(h.driver.textOf("**/ListView_hero[1]/Text_treasureSkill"), "");
    Shot("corps_hero_dialog");
    ASSERT_TRUE(h.driver.tap("**/ListView_hero[0]/Button_go"));
    Request off = h.NextRequestOfType(S::kTakeTreasureFromHero);
    ASSERT_EQ(off.route, 1);
    // The request names the hero, 900, and not treasure 7. No picker is opened for it, as the next
    // check shows.
    EXPECT_EQ(Ints(off, 1), std::vector<int>{900});
    EXPECT_FALSE(dialog->IsSon());

    ASSERT_TRUE(h.driver.tap("**/ListView_hero[1]/Button_go"));
    ASSERT_NE(dynamic_cast<HeroDialog_TreasureDialog*>(dialog->GetSon()), nullptr);
    const std::string picker = "**/HeroDialog_TreasureDialog/Panel_win/Panel_b/";
    // Tab 0: the treasures no hero carries, the unknown one in red.
    EXPECT_EQ(RowTags(picker + "ListView_treasure"), (std::vector<int>{8, 9}));
    EXPECT_EQ(h.driver.textOf(picker + "ListView_treasure[0]/Text_code"), "321");
    EXPECT_EQ(h.driver.textColorOf(picker + "ListView_treasure[0]/Text_code"), (engine::Color3B{100, 100, 255}));
    EXPECT_EQ(h.driver.textOf(picker + "ListView_treasure[1]/Text_code"), "999");
    EXPECT_EQ(h.driver.textOf(picker + "ListView_treasure[1]/Text_userId"), Text(52049));
    EXPECT_EQ(h.driver.textColorOf(picker + "ListView_treasure[1]/Text_userId"), kRed);
    ASSERT_TRUE(h.driver.tap(picker + "ListView_treasure[0]"));
    EXPECT_EQ(h.driver.textOf(picker + "Text_tips"), skill->text5); // grade 1
    Shot("hero_treasure_dialog");
    // Tab 1: the carried one, named with its hero; its button takes it off.
    ASSERT_TRUE(h.driver.tap(picker + "CheckBox_select1"));
    // Treasure 7 is still listed with hero 900 although its removal was already requested. A
    // request changes nothing on the player's side by itself; the lists change when the server
    // sends new treasures, and the scripted server has sent none yet.
    EXPECT_EQ(RowTags(picker + "ListView_treasure"), std::vector<int>{7});
    EXPECT_EQ(h.driver.textOf(picker + "ListView_treasure[0]/Text_hero"), "Hero 900");
    ASSERT_TRUE(h.driver.tap(picker + "ListView_treasure[0]/Button_go"));
    off = h.NextRequestOfType(S::kTakeTreasureFromHero);
    EXPECT_EQ(Ints(off, 1), std::vector<int>{900});
    // A free one goes to the hero the picker was opened for, and the picker closes.
    ASSERT_TRUE(h.driver.tap(picker + "CheckBox_select0"));
    ASSERT_TRUE(h.driver.tap(picker + "ListView_treasure[0]/Button_go"));
    const Request give = h.NextRequestOfType(S::kGiveTreasureToHero);
    ASSERT_EQ(give.route, 1);
    // The treasure id comes first and the hero second. 901 is the hero whose row opened the
    // picker.
    EXPECT_EQ(Ints(give, 2), (std::vector<int>{8, 901}));
    // The picker is looked for after one more frame, so that its closing has taken effect.
    h.Frames(1);
    EXPECT_FALSE(dialog->IsSon());
    // The treasures changed (120): the list follows.
    GiveTreasures({{7, 50, 900}, {8, 50, 901}});
    EXPECT_EQ(h.driver.textOf("**/ListView_hero[1]/Button_go"), Text(52065));
}

// The counts sit on both sides of each change of colour. Out of 200 places, 80 (40 percent) is
// still green and 81 is yellow; 160 (80 percent) is still yellow and 161 is red.
TEST_F(CorpsDialogsTest, TheTreasureCountTakesItsColourByFillAndAGradeTwoTreasureSellsFor900) {
    // The last field of a class is its grade and the one before it the owner. Class 50 belongs to
    // another player and has grade 2; class 51 is the player's own and has grade 0, for the price
    // check further down.
    GiveClassTreasures({{50, 11, 1, 42, 2}, {51, 12, 2, PlayerScreenHarness::kPlayer, 0}});
    const struct {
        int count;
        engine::Color3B colour;
    } cases[] = {{80, kGreen}, {81, kYellow}, {160, kYellow}, {161, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::vector<int>> rows;
        for (int i = 1; i <= c.count; ++i) rows.push_back({i, 50, 0});
        GiveTreasures(rows);
        Open(Corps_TreasureDialog::create(), {}, 1);
        EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_num"), externToSprintf(Text(51015).c_str(), c.count, 200));
        EXPECT_EQ(h.driver.textColorOf("**/Panel_b/Text_num"), c.colour);
        // The list shows its first page of 15 for all four counts, while the number above it gives
        // all the treasures held.
        EXPECT_EQ(h.driver.itemCount("**/ListView_treasure"), 15u);
    }
    // Grade 2 sells for (2 + 1)^2 x 100; the player's own grade-0 one counts
    // one grade higher; an unknown one sells for nothing.
    GiveTreasures({{1, 50, 0}, {2, 51, 0}, {3, 99, 0}});
    Open(Corps_TreasureDialog::create(), {}, 1);
    EXPECT_EQ(h.driver.textOf("**/ListView_treasure[0]/Text_sellMoney"), "900");
    // The player's own class of grade 0 counts as grade 1, so the price is (1 + 1)^2 x 100 = 400.
    // Without the extra grade it would be 100.
    EXPECT_EQ(h.driver.textOf("**/ListView_treasure[1]/Text_sellMoney"), "400");
    EXPECT_EQ(h.driver.textOf("**/ListView_treasure[2]/Text_sellMoney"), "0");
    EXPECT_EQ(h.driver.textColorOf("**/ListView_treasure[2]/Text_code"), kRed);
    Shot("corps_treasure_store");
    ASSERT_TRUE(h.driver.tap("**/ListView_treasure[0]/Button_sell"));
    EXPECT_EQ(h.driver.textOf("**/MessBoxDialog/Panel_win/Panel_b/Text_table"), Text(52058));
    ASSERT_TRUE(h.driver.tap("**/MessBoxDialog/Panel_win/Button_ok"));
    const Request sell = h.NextRequestOfType(S::kSellCorpsTreasure);
    ASSERT_EQ(sell.route, 1);
    // The request carries the id of the treasure, here 1 from the first row, and goes out after
    // the question has been answered with OK.
    EXPECT_EQ(Ints(sell, 1), std::vector<int>{1});
    // Cancelled, nothing is sold.
    ASSERT_TRUE(h.driver.tap("**/ListView_treasure[1]/Button_sell"));
    ASSERT_TRUE(h.driver.tap("**/MessBoxDialog/Panel_win/Button_cancel"));
    // Waits a short while for any request at all, so that a sale sent a few frames late would be
    // noticed as well.
    EXPECT_TRUE(h.RequestsWithin(0.2f).empty());
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_clean"));
    EXPECT_EQ(h.NextRequestOfType(S::kCleanCorpsTreasures).route, 1);
}

// Treasures 1 to 4 have the grades 0 to 3, and 2 is carried by hero 900. Treasure 5 is of a class
// that was not given.
TEST_F(CorpsDialogsTest, TheTreasureTabsSortByCarrierAndGrade) {
    AddHeroRecords({{900, 0, 0, 10}});
    GiveHeroes({{900}});
    GiveClassTreasures({{50, 1, 1, 42, 0}, {51, 1, 1, 42, 1}, {52, 1, 1, 42, 2}, {53, 1, 1, 42, 3}});
    GiveTreasures({{1, 50, 0}, {2, 51, 900}, {3, 52, 0}, {4, 53, 0}, {5, 99, 0}});
    Open(Corps_TreasureDialog::create(), {}, 1);
    // Tab 0 lists what no hero carries and tab 1 what is carried. The others go by grade alone:
    // tab 2 takes grade 2 and up, tab 3 grade 1, which includes the carried treasure 2, and tab 4
    // grade 0, where the unknown treasure 5 is counted too.
    const std::vector<int> tabs[] = {{1, 3, 4, 5}, {2}, {3, 4}, {2}, {1, 5}};
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(h.driver.tap("**/Panel_b/CheckBox_select" + std::to_string(tab)));
        EXPECT_EQ(RowTags("**/ListView_treasure"), tabs[tab]);
        EXPECT_TRUE(h.driver.findAs<engine::CheckBox>("**/Panel_b/CheckBox_select" + std::to_string(tab))->isSelected());
    }
}

TEST_F(CorpsDialogsTest, TheSamsaraStoreCountsAgainstSixteenSellsAndUnbinds) {
    const struct {
        int count;
        engine::Color3B colour;
    } cases[] = {{6, kGreen}, {7, kYellow}, {12, kYellow}, {13, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<Samsara> skills;
        for (int i = 1; i <= c.count; ++i) skills.push_back({i, 1, {1, 2}});
        GiveSamsara(skills);
        Open(Corps_SamsaraDialog::create(), {}, 2);
        EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_num"), externToSprintf(Text(51015).c_str(), c.count, 16));
        EXPECT_EQ(h.driver.textColorOf("**/Panel_b/Text_num"), c.colour);
    }
    GiveCorps({{1, {}}, {3, {}}});
    // Skill 4 has no corps and skill 5 is bound to corps 3, so each of the two tabs lists exactly
    // one of them.
    GiveSamsara({{4, 1, {1, 2, 3}}, {5, 2, {4}, 3}});
    Open(Corps_SamsaraDialog::create(), {}, 2);
    EXPECT_EQ(RowTags("**/ListView_samsara"), std::vector<int>{4});
    ASSERT_TRUE(h.driver.tap("**/ListView_samsara[0]"));
    // The store describes a skill by all its heroes, three here, although none of them was put in
    // a corps. The binding dialog uses the number of them in its corps instead.
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"),
              UserManager::GetSamsaraTips(XmlManager::Instance()->GetxmlSamsaraSkill(1), 3));
    ASSERT_TRUE(h.driver.tap("**/Panel_b/CheckBox_select1"));
    EXPECT_EQ(RowTags("**/ListView_samsara"), std::vector<int>{5});
    // The names of the corps follow each other in the text table: 52141 is used for corps 1 in the
    // overview and 52143 here for corps 3.
    EXPECT_EQ(h.driver.textOf("**/ListView_samsara[0]/Text_corps"), Text(52143));
    Shot("corps_samsara_store");
    ASSERT_TRUE(h.driver.tap("**/ListView_samsara[0]/Button_sell"));
    ASSERT_TRUE(h.driver.tap("**/MessBoxDialog/Panel_win/Button_ok"));
    const Request sell = h.NextRequestOfType(S::kSellSamsara);
    ASSERT_EQ(sell.route, 1);
    // A skill that is bound to a corps can be sold as well. The request names the skill by its own
    // id, 5, and not by its corps.
    EXPECT_EQ(Ints(sell, 1), std::vector<int>{5});
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_clean"));
    EXPECT_EQ(h.NextRequestOfType(S::kCleanSamsara).route, 1);
}

// The skill's heroes cover three cases for corps 2: 900 is in the corps and gets marked, 902 is
// the player's but in no corps and stays plain, and 903 is not the player's and has his name in
// black.
TEST_F(CorpsDialogsTest, BindingASkillMarksTheCorpsHeroesAndSendsBindOrUnbind) {
    AddHeroRecords({{900, 0, 0, 10}, {901, 1, 0, 10}, {902, 2, 0, 10}});
    GiveHeroes({{900, 0, 2}, {901, 0, 2}, {902}});
    GiveCorps({{2, {900, 901}}, {4, {}}});
    GiveSamsara({{6, 1, {900, 902, 903}}, {8, 3, {901}, 4}});
    auto* dialog = Open(Corps_ToSamsaraDialog::create(), {2}, 5);
    ASSERT_EQ(RowTags("**/ListView_samsara"), std::vector<int>{6});
    ASSERT_TRUE(h.driver.tap("**/ListView_samsara[0]"));
    EXPECT_EQ(RowTags("**/Panel_b/ListView_hero"), (std::vector<int>{900, 902, 903}));
    EXPECT_EQ(BackgroundOf("**/Panel_b/ListView_hero[0]"), kMarked);
    EXPECT_EQ(BackgroundOf("**/Panel_b/ListView_hero[1]"), kNormal);
    EXPECT_EQ(h.driver.textColorOf("**/Panel_b/ListView_hero[2]/Text_name"), kBlack); // not the player's
    // One of the skill's three heroes, 900, is in corps 2, so both the count and the effect are
    // worked out for 1.
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"),
              externToSprintf(Text(52167).c_str(), 1, 3, UserManager::GetSamsaraEffect(1) / 100));
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips1"),
              UserManager::GetSamsaraTips(XmlManager::Instance()->GetxmlSamsaraSkill(1), 1));
    Shot("corps_to_samsara");
    // The bound tab: its button unbinds it from its own corps.
    ASSERT_TRUE(h.driver.tap("**/Panel_b/CheckBox_select1"));
    ASSERT_TRUE(h.driver.tap("**/ListView_samsara[0]/Button_go"));
    const Request unbind = h.NextRequestOfType(S::kUnbindCorpsSamsara);
    ASSERT_EQ(unbind.route, 1);
    // Unbinding sends a corps and not a skill: 4 is the corps that skill 8 is bound to, while the
    // dialog itself was opened for corps 2.
    EXPECT_EQ(Ints(unbind, 1), std::vector<int>{4});
    h.Frames(1);
    // Unbinding leaves the dialog open, so that a free skill can be chosen next; binding one
    // closes it, as the end of the test shows.
    EXPECT_EQ(h.Host()->GetSon(), dialog);
    // A free skill binds to this corps and the dialog closes.
    ASSERT_TRUE(h.driver.tap("**/Panel_b/CheckBox_select0"));
    ASSERT_TRUE(h.driver.tap("**/ListView_samsara[0]/Button_go"));
    const Request bind = h.NextRequestOfType(S::kBindSamsaraToCorps);
    ASSERT_EQ(bind.route, 1);
    // The skill's id is sent first and then the corps the dialog was opened for.
    EXPECT_EQ(Ints(bind, 2), (std::vector<int>{6, 2}));
    h.Frames(1);
    EXPECT_EQ(h.Host()->GetSon(), nullptr);
}

// The last field of a hero says whether he works: 900 and 901 do and 902 does not, so the picker
// has two rows although the corps has three heroes. The corps starts with a funds level of 50.
TEST_F(CorpsDialogsTest, FundsShowTheirLevelAndPriceAndSendTheHeroPicked) {
    AddHeroRecords({{900, 0, 0, 10}, {901, 0, 1, 10}, {902, 0, 0, 10}});
    GiveHeroes({{900, 0, 3, 1}, {901, 0, 3, 1}, {902, 0, 3, 0}});
    GiveCorps({{3, {900, 901, 902}}}, 50);
    // A step of the funds costs 300. Having exactly that much is enough and shows green, one less
    // shows red. The dialog opened for the second case stays open for the checks after the loop.
    const struct {
        int money;
        engine::Color3B colour;
    } cases[] = {{299, kRed}, {300, kGreen}};
    for (const auto& c : cases) {
        GiveMoney(0, c.money);
        Open(Corps_Funds::create(), {3}, 4);
        EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_money"), externToSprintf(Text(51015).c_str(), 300, c.money));
        EXPECT_EQ(h.driver.textColorOf("**/Panel_b/Text_money"), c.colour);
    }
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_funds"), externToSprintf(Text(10000).c_str(), 50));
    // The bar is full at a level of 200, so the level of 50 fills a quarter of it.
    EXPECT_FLOAT_EQ(h.driver.findAs<engine::LoadingBar>("**/Panel_b/LoadingBar_trend")->getPercent(), 25.0f);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_trend0"),
              std::to_string(UserManager::Instance()->Get()->GetCorps(3)->GetFundsEconomic()));
    Shot("corps_funds");
    const struct {
        const char* button;
        int direction;
    } buttons[] = {{"Button_funds0", 0}, {"Button_funds1", 1}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        auto* funds = dynamic_cast<Corps_Funds*>(h.Host()->GetSon());
        ASSERT_TRUE(h.driver.tap(std::string("**/Corps_Funds/Panel_win/Panel_b/") + b.button));
        ASSERT_NE(dynamic_cast<HeroDialog*>(funds->GetSon()), nullptr);
        // The picker lists the corps's working heroes only.
        EXPECT_EQ(RowTags("**/HeroDialog/Panel_win/Panel_b/ListView_select").size(), 2u);
        // The picker is opened with the corps and a second value that depends on the direction: 2
        // for direction 0 and 0 for direction 1.
        EXPECT_EQ(funds->GetSon()->GetOpenParams(),
                  (std::vector<int>{3, b.direction == 0 ? 2 : 0}));
        ASSERT_TRUE(h.driver.tap("**/HeroDialog/Panel_win/Panel_b/ListView_select[1]"));
        // The second row is tapped, so the hero sent has to be the one picked and not whoever
        // stands first. The id is read from the row while the picker is still open.
        const int picked = RowTags("**/HeroDialog/Panel_win/Panel_b/ListView_select")[1];
        ASSERT_TRUE(h.driver.tap("**/HeroDialog/Panel_win/Button_ok"));
        const Request r = h.NextRequestOfType(S::kCorpsFundsAction);
        ASSERT_EQ(r.route, 1);
        // Corps, hero and direction, in that order. The hero and the direction are the parts that
        // depend on what was tapped.
        EXPECT_EQ(Ints(r, 3), (std::vector<int>{3, picked, b.direction}));
    }
    // New funds (117) and money (112) redraw the dialog.
    GiveCorps({{3, {900, 901, 902}}}, 200);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_funds"), externToSprintf(Text(10000).c_str(), 200));
    GiveMoney(0, 10);
    // With 10 left the price of 300 can no longer be paid, and the open dialog turns red without
    // being opened again.
    EXPECT_EQ(h.driver.textColorOf("**/Panel_b/Text_money"), kRed);
}

// Corps 1 has heroes of 100 and 120, which gives the 220 shown, and one of them, 901, is of type
// 2, which gives the "1" in Text_num2. Corps 2 has one hero and no skill.
TEST_F(CorpsDialogsTest, TheOverviewShowsEachCorpsAndOpensItsDialogs) {
    AddHeroRecords({{900, 0, 0, 100}, {901, 2, 0, 120}, {902, 2, 0, 50}});
    GiveHeroes({{900, 0, 1}, {901, 0, 1}, {902, 0, 2}});
    GiveCorps({{1, {900, 901}}, {2, {902}}}, 100);
    // Bound to corps 1, with the colour of its name given as text. Two of the three heroes are in
    // that corps and 950 is not, so the effect shown in the row is the one for 2.
    GiveSamsara({{6, 2, {900, 901, 950}, 1, "255,127,0"}});
    auto* corps = Open(World_Corps::create(), {}, 6);
    ASSERT_EQ(RowTags("**/ListView_corps"), (std::vector<int>{1, 2}));
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[0]/Text_corps"), Text(52141));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_corps[0]/Text_corps"), kRed);
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[0]/Text_num2"), "1");
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[0]/Text_groupLevel"), externToSprintf(Text(51039).c_str(), 220));
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[0]/Text_samsaraName"),
              XmlManager::Instance()->GetxmlSamsaraSkill(2)->name);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_corps[0]/Text_samsaraName"), (engine::Color3B{255, 127, 0}));
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[0]/Text_samsaraEffect"),
              externToSprintf(Text(52166).c_str(), UserManager::GetSamsaraEffect(2) / 100));
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[1]/Text_samsaraName"), "");
    // A level of 100 fills half of the bar, which agrees with a full bar at 200 in the funds
    // dialog.
    EXPECT_FLOAT_EQ(h.driver.findAs<engine::LoadingBar>("**/ListView_corps[1]/LoadingBar_trend")->getPercent(), 50.0f);
    Shot("world_corps");
    const struct {
        std::string path;
        int son;
        std::vector<int> params;
    } buttons[] = {{"**/ListView_corps[1]/Button_heroGroup", 3, {2}},
                   {"**/ListView_corps[1]/Button_funds", 4, {2}},
                   {"**/ListView_corps[0]/Button_toSamsara", 5, {1}},
                   {"**/Panel_win/Button_hero", 0, {}},
                   {"**/Panel_win/Button_treasure", 1, {}},
                   {"**/Panel_win/Button_samsara", 2, {}}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.path);
        ASSERT_TRUE(h.driver.tap("**/World_Corps/" + b.path.substr(3)) || h.driver.tap(b.path));
        ASSERT_NE(corps->GetSon(), nullptr);
        EXPECT_EQ(corps->GetSon()->GetOpenCode(), b.son);
        EXPECT_EQ(corps->GetSon()->GetOpenParams(), b.params);
        // The dialog is closed and a frame is run before the next button is tapped, so the son
        // found in the next round is the one which that button opened.
        corps->GetSon()->Close();
        h.Frames(1);
    }
    // A new samsara list (121) redraws the rows.
    GiveSamsara({});
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[0]/Text_samsaraName"), "");
}

} // namespace
