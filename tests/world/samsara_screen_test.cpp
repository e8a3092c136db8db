// The samsara screens on the test driver with a scripted server: the shop
// with its prices and colours, the daily record and its grades, the creation
// dialog's hero grid, marks, counts and cost line, the skill picker, the
// offer details, and the requests they send.
#include <gtest/gtest.h>

#include "CorpsFixture.h"
#include "account/Samsara_BuyInfo.h"
#include "account/Samsara_CSelectSkillDialog.h"
#include "account/Samsara_Create.h"
#include "account/Samsara_Daily.h"
#include "account/UserManager.h"
#include "account/World_Samsara.h"
#include "app/ExternFormat.h"
#include "app/ExternTime.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "net/MessageNumber.h"

namespace {

using namespace corps_test;
namespace C = net::ToClient;
namespace S = net::ToServer;

// The grade colours, index 0 to 3. The tests pick an entry by a hero record's third value, by the
// number of heroes in an offer or by a daily score. The colour strings of the offers use the same
// shades: "255,0,203" is entry 2 and "255,127,0" entry 3. The comparison is exact, so a changed
// shade must change here and in the screens together.
constexpr engine::Color3B kGrade[4] = {{255, 255, 255}, {100, 100, 255}, {255, 0, 203}, {255, 127, 0}};
constexpr int kDay = 86400;

// Data given before Open is what a screen is first built from; data given afterwards tests the
// other path, in which a server message redraws a screen already showing. Several tests use both
// paths, so moving a Give call across Open changes what is tested.
class SamsaraScreenTest : public CorpsScreenTest {
protected:
    // An unknown id gives an empty string instead of a null dereference, so a missing skill shows
    // up as a text mismatch and not as a crash.
    std::string SkillName(int id) const {
        const xmlSamsaraSkill* s = XmlManager::Instance()->GetxmlSamsaraSkill(id);
        return s ? s->name : "";
    }
};

// The player owns heroes 900 to 912 in id order, so a cell follows from the id: 910 has index 10,
// which is row 1, cell 4, after a first row of six.
TEST_F(SamsaraScreenTest, ThirteenHeroesMakeRowsOfSixSixAndOneWithTheCandidatesMarked) {
    // Thirteen records from id 900, each with 0 as the value counted in Text_num0 and a cost of
    // 100. Record 950 has the value 2 instead, so it is counted in Text_num2.
    AddHeroRecords(Records(900, 13, 0, 100));
    AddHeroRecords({{950, 2, 0, 100}});
    std::vector<Hero> heroes;
    // The values are id, state and corps. Hero 901 alone has a state other than 0, and 900 to 905
    // name corps 1, in agreement with the corps list given next.
    for (int id = 900; id < 913; ++id) heroes.push_back({id, id == 901 ? 2 : 0, id < 906 ? 1 : 0});
    GiveHeroes(heroes);
    GiveCorps({{1, {900, 901, 902, 903, 904, 905}}, {2, {}}});
    // Two owned candidates in corps 1, one owned in no corps, one the player lacks.
    GiveCandidates({900, 905, 910, 950});
    Open(Samsara_Create::create());

    ASSERT_EQ(h.driver.itemCount("**/ListView_heroList"), 3u);
    EXPECT_EQ(h.driver.itemCount("**/ListView_heroList[0]/ListView_hero"), 6u);
    EXPECT_EQ(h.driver.itemCount("**/ListView_heroList[1]/ListView_hero"), 6u);
    EXPECT_EQ(h.driver.itemCount("**/ListView_heroList[2]/ListView_hero"), 1u);
    EXPECT_EQ(RowTags("**/ListView_heroList[2]/ListView_hero"), std::vector<int>{912});
    EXPECT_EQ(BackgroundOf("**/ListView_heroList[0]/ListView_hero[0]"), kMarked);
    EXPECT_EQ(BackgroundOf("**/ListView_heroList[0]/ListView_hero[1]"), kNormal);
    EXPECT_EQ(BackgroundOf("**/ListView_heroList[1]/ListView_hero[4]"), kMarked); // 910
    // A hero whose state is not 0 is named in black.
    EXPECT_EQ(h.driver.textColorOf("**/ListView_heroList[0]/ListView_hero[1]/Text_name"), kBlack);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_heroList[0]/ListView_hero[2]/Text_name"), kGrade[0]);

    // The overlap is the number of candidates among a corps' heroes: 900 and 905 are in corps 1,
    // which gives 2 in red, while the empty corps 2 gives 0 in green.
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[0]/Text_overlap"), "2");
    EXPECT_EQ(h.driver.textColorOf("**/ListView_corps[0]/Text_overlap"), kRed);
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[1]/Text_overlap"), "0");
    EXPECT_EQ(h.driver.textColorOf("**/ListView_corps[1]/Text_overlap"), kGreen);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_corps[0]/Text_corps"), kRed); // corps colour 1
    // Candidates are counted whether owned or not: 900, 905 and 910 make the 3, and 950, which the
    // player lacks, makes the 1.
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_num0"), "3");
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_num2"), "1");
    // Three candidates are owned and one is lacking; the four cost 4 x 100 = 400 against the limit
    // of 2150. The text comes from the same table as the screen's, so the test checks the numbers
    // and their order, not the wording.
    const std::string line = externToSprintf(XmlManager::Instance()->GetText(52165).c_str(), 3, 1, 400, 2150,
                                             UserManager::GetSamsaraEffect(4) / 100);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"), line);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Button_selectSkill"), SkillName(1));

    // New candidates (122) move the marks.
    GiveCandidates({901});
    // The dialog is not opened again here: the mark must leave 900 and reach 901 in the rows
    // already built.
    EXPECT_EQ(BackgroundOf("**/ListView_heroList[0]/ListView_hero[0]"), kNormal);
    EXPECT_EQ(BackgroundOf("**/ListView_heroList[0]/ListView_hero[1]"), kMarked);
    Shot("samsara_create");
}

// The two lists differ in the last hero alone and land on either side of the limit: 10 x 215 =
// 2150 is still green, and 9 x 215 + 216 = 2151 is red.
TEST_F(SamsaraScreenTest, TheCostLineIsGreenUpToTheLimitAndRedBeyond) {
    AddHeroRecords(Records(920, 10, 1, 215));
    AddHeroRecords({{930, 1, 0, 216}});
    // With 920 as the one owned hero, both cases expect 1 owned and 9 lacking.
    GiveHeroes({{920}});
    const struct {
        std::vector<int> candidates;
        int cost;
        engine::Color3B colour;
    } cases[] = {{{920, 921, 922, 923, 924, 925, 926, 927, 928, 929}, 2150, kGreen},
                 {{920, 921, 922, 923, 924, 925, 926, 927, 928, 930}, 2151, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        // Candidates are replaced before the dialog is created, so each case checks a newly built
        // dialog.
        GiveCandidates(c.candidates);
        Open(Samsara_Create::create());
        const std::string line = externToSprintf(XmlManager::Instance()->GetText(52165).c_str(), 1, 9, c.cost, 2150,
                                                 UserManager::GetSamsaraEffect(10) / 100);
        EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"), line);
        EXPECT_EQ(h.driver.textColorOf("**/Panel_b/Text_tips"), c.colour);
        EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_num1"), "10");
    }
    // The effect of ten heroes, divided by 100.
    EXPECT_EQ(UserManager::GetSamsaraEffect(10) / 100, 62);
}

// The choice travels from the picker to the creation dialog on OK, and from there into the create
// request. The second skill is picked because the first is selected already and would hide a
// choice that was lost on the way.
TEST_F(SamsaraScreenTest, ThePickerChoosesTheSkillAndTheDialogSendsItAndCloses) {
    GiveCandidates({1, 2, 3});
    auto* create = Open(Samsara_Create::create());
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_selectSkill"));
    auto* picker = dynamic_cast<Samsara_CSelectSkillDialog*>(create->GetSon());
    ASSERT_NE(picker, nullptr);
    const auto& skills = XmlManager::Instance()->SamsaraSkills();
    // Fatal, because the test goes on to use the second entry, both through std::next and as list
    // row 1.
    ASSERT_GE(skills.size(), 2u);
    EXPECT_EQ(h.driver.itemCount("**/Samsara_CSelectSkillDialog/Panel_win/Panel_b/ListView_select"), 0u + skills.size());
    EXPECT_EQ(picker->GetSelectedSkill(), skills.begin()->first);
    const std::string picked = "**/Samsara_CSelectSkillDialog/Panel_win/";
    // The tip depends on the skill and on the number of candidates, here three.
    EXPECT_EQ(h.driver.textOf(picked + "Panel_b/Text_tips"), UserManager::GetSamsaraTips(&skills.begin()->second, 3));
    const int second = std::next(skills.begin())->first;
    // A tap on a row changes the tip at once; the creation dialog takes the skill over when OK is
    // pressed.
    ASSERT_TRUE(h.driver.tap(picked + "Panel_b/ListView_select[1]"));
    EXPECT_EQ(h.driver.textOf(picked + "Panel_b/Text_tips"),
              UserManager::GetSamsaraTips(&std::next(skills.begin())->second, 3));
    Shot("samsara_skill_picker");
    ASSERT_TRUE(h.driver.tap(picked + "Button_ok"));
    h.Frames(1);
    EXPECT_FALSE(create->IsSon());
    EXPECT_EQ(create->GetSelectedSkill(), second);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Button_selectSkill"), SkillName(second));

    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_update"));
    // Refreshing sends its request and leaves the dialog open, since OK is tapped on it next.
    EXPECT_EQ(h.NextRequestOfType(S::kRefreshSamsaraCreation).route, 1);
    ASSERT_TRUE(h.driver.tap("**/Panel_b/Button_ok"));
    const Request r = h.NextRequestOfType(S::kCreateSamsara);
    // The route is asserted first so that the body is read from a request that did arrive.
    ASSERT_EQ(r.route, 1);
    EXPECT_EQ(Ints(r, 1), std::vector<int>{second});
    h.Frames(1);
    EXPECT_EQ(h.Host()->GetSon(), nullptr);
}

TEST_F(SamsaraScreenTest, TheShopShowsPricesAndGradesAndBuysAfterTheConfirmation) {
    AddHeroRecords(Records(900, 18, 0, 50));
    // Returns the first n ids from 900, so heroes(4) is 900 to 903. The 18 records added above
    // cover the longest list used.
    auto heroes = [](int n) {
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) ids.push_back(900 + i);
        return ids;
    };
    const int now = PlayerScreenHarness::kServerTime;
    // An offer holds its id, skill, end time, seller id, seller name, heroes and, optionally, the
    // colour of the skill name. The three have 10, 4 and 18 heroes so that they fall into
    // different grades.
    GiveShop({{5, 1, now + 5 * kDay + 100, 42, "Mira", heroes(10)},
              {6, 2, now + 3600, 43, "Olaf", heroes(4)},
              {9, 3, now + 20 * kDay, 44, "Ysolde", heroes(18), "255,127,0"}});
    Open(World_Samsara::create(), {}, 5);
    // Row tags are offer ids, the same number that the buy request carries.
    ASSERT_EQ(RowTags("**/ListView_sellSamsara"), (std::vector<int>{5, 6, 9}));
    EXPECT_EQ(h.driver.textOf("**/ListView_sellSamsara[0]/Text_samsaraName"), SkillName(1));
    EXPECT_EQ(h.driver.textColorOf("**/ListView_sellSamsara[0]/Text_samsaraName"), kGrade[1]);
    EXPECT_EQ(h.driver.textOf("**/ListView_sellSamsara[0]/Text_user"),
              externToSprintf(XmlManager::Instance()->GetText(51016).c_str(), "Mira", "42"));
    EXPECT_EQ(h.driver.textOf("**/ListView_sellSamsara[0]/Text_endClockST"), externSTToS_Dday(now + 5 * kDay + 100));
    EXPECT_EQ(h.driver.textOf("**/ListView_sellSamsara[0]/Text_heroNum"), "10");
    // Prices: 3 x heroes x 0.1 a day to run, at least one day.
    EXPECT_EQ(h.driver.textOf("**/ListView_sellSamsara[0]/Text_buMoney"), "15");
    EXPECT_EQ(h.driver.textOf("**/ListView_sellSamsara[1]/Text_buMoney"), "1");
    EXPECT_EQ(h.driver.textOf("**/ListView_sellSamsara[2]/Text_buMoney"), "108");
    // The seller, end and heroes take the grade of the hero count.
    EXPECT_EQ(h.driver.textColorOf("**/ListView_sellSamsara[0]/Text_user"), kGrade[1]);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_sellSamsara[1]/Text_heroNum"), kGrade[0]);
    EXPECT_EQ(h.driver.textColorOf("**/ListView_sellSamsara[2]/Text_endClockST"), kGrade[3]);
    Shot("world_samsara");

    // Row 1 is offer 6. The row's button opens a message box, and the request is looked for after
    // its OK.
    ASSERT_TRUE(h.driver.tap("**/ListView_sellSamsara[1]/Button_buy"));
    ASSERT_TRUE(h.driver.tap("**/MessBoxDialog/Panel_win/Button_ok"));
    const Request r = h.NextRequestOfType(S::kBuySamsaraOffer);
    ASSERT_EQ(r.route, 1);
    EXPECT_EQ(Ints(r, 1), std::vector<int>{6});
    // A new shop list (109) redraws the rows.
    GiveShop({{9, 3, now + 20 * kDay, 44, "Ysolde", heroes(18)}});
    EXPECT_EQ(RowTags("**/ListView_sellSamsara"), std::vector<int>{9});
    // A list cut inside its second offer keeps the first whole one.
    Frame cut(C::kSamsaraShop);
    // The fields are the count, then per offer the id, skill, colour, end time, seller id, seller
    // name, hero count and 16-bit hero ids. Dropping the last two bytes ends the frame within the
    // second offer's colour.
    cut.I32(2).I32(1).I32(1).Str("1,2,3").I32(now).I32(7).Str("A").I32(1).U16(900).I32(2).I32(2).Str("1,2,3");
    h.Deliver(cut.Cut(cut.Size() - 2));
    // The whole offer, id 1, has also replaced the earlier row 9, so a cut list still counts as a
    // new list.
    EXPECT_EQ(RowTags("**/ListView_sellSamsara"), std::vector<int>{1});
}

// No candidates are given at first, so the create button has to ask before it can show the
// creation dialog.
TEST_F(SamsaraScreenTest, CreateAsksForCandidatesFirstAndNotice307OpensTheDialog) {
    auto* screen = Open(World_Samsara::create(), {}, 5);
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_create"));
    ASSERT_NE(screen->GetSon(), nullptr);
    EXPECT_EQ(h.driver.textOf("**/Text_table"), XmlManager::Instance()->GetText(52160));
    ASSERT_TRUE(h.driver.tap("**/Button_ok"));
    // OK requests candidates and closes the question. The creation dialog comes later, when the
    // server's notice arrives.
    EXPECT_EQ(h.NextRequestOfType(S::kNewSamsaraCandidates).route, 1);
    h.Frames(1);
    EXPECT_EQ(screen->GetSon(), nullptr);

    // Another notice code opens nothing; 307 opens the creation dialog.
    h.Deliver(Frame(C::kNoticeGreen).I32(306).Str("hello").Bytes());
    EXPECT_EQ(screen->GetSon(), nullptr);
    h.Deliver(Frame(C::kNoticeGreen).I32(307).Str("New candidates").Bytes());
    EXPECT_NE(dynamic_cast<Samsara_Create*>(screen->GetSon()), nullptr);
    // A notice cut before its code opens nothing either.
    Open(World_Samsara::create(), {}, 5);
    h.Deliver(Frame(C::kNoticeGreen).Cut(4));
    // Open has put a new screen in place, so it is fetched from the host; the pointer taken at the
    // start belongs to the first one.
    EXPECT_EQ(dynamic_cast<World_Samsara*>(h.Host()->GetSon())->GetSon(), nullptr);

    // With candidates the button opens the creation dialog at once.
    GiveCandidates({3});
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_create"));
    EXPECT_NE(dynamic_cast<Samsara_Create*>(dynamic_cast<World_Samsara*>(h.Host()->GetSon())->GetSon()), nullptr);
}

// The scores sit on both sides of two grade edges: 289 against 288, and 100 against 99.
TEST_F(SamsaraScreenTest, DailyScoresTakeTheirGradesAndTheSummaryItsLevel) {
    // Scores 289, 288, 100, 99 (level x force x interior / 10000).
    GiveDaily({{1, 100, 28900}, {1, 100, 28800}, {1, 100, 10000}, {1, 100, 9900}});
    Open(World_Samsara::create(), {}, 5);
    // 776 in all: level 7 (500 x 1.16^2 = 672.8 <= 776 < 780.4).
    EXPECT_EQ(h.driver.textOf("**/Panel_win/Text_dailyText"),
              externToSprintf(XmlManager::Instance()->GetText(52171).c_str(), 4, 30, 776, 7));
    EXPECT_EQ(h.driver.textColorOf("**/Panel_win/Text_dailyText"), kGreen);
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_selectDaily"));
    const struct {
        int score, grade;
    } rows[] = {{289, 3}, {288, 2}, {100, 1}, {99, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].score);
        const std::string row = "**/ListView_select[" + std::to_string(i) + "]/";
        EXPECT_EQ(h.driver.textOf(row + "Text_score"), std::to_string(rows[i].score));
        EXPECT_EQ(h.driver.textColorOf(row + "Text_score"), kGrade[rows[i].grade]);
        EXPECT_EQ(h.driver.textColorOf(row + "Text_level"), kGrade[rows[i].grade]);
        // The static function is checked beside the colours, so a failure tells whether the
        // grading or the drawing is wrong.
        EXPECT_EQ(Samsara_Daily::ScoreGrade(rows[i].score), rows[i].grade);
    }
    Shot("samsara_daily");
    ASSERT_TRUE(h.driver.tap("**/Samsara_Daily/Panel_win/Panel_b/Button_cancel"));
    h.Frames(1);
    EXPECT_EQ(dynamic_cast<World_Samsara*>(h.Host()->GetSon())->GetSon(), nullptr);
    // Below the first level the summary is red.
    GiveDaily({{1, 1, 1}});
    // The new record gives 1 x 1 x 1 / 10000, far below the first level, and the summary changes
    // without the screen being opened again.
    EXPECT_EQ(h.driver.textColorOf("**/Panel_win/Text_dailyText"), kRed);
}

TEST_F(SamsaraScreenTest, OfferDetailsShowEachCorpsShareAndMarkItsHeroes) {
    // The values are id, the number counted in the Text_num fields, grade and cost. Hero 950 has a
    // record but is not among the player's heroes.
    AddHeroRecords({{900, 0, 2, 100}, {901, 1, 0, 120}, {906, 2, 0, 130}, {950, 3, 1, 140}});
    GiveHeroes({{900, 0, 1}, {901, 0, 1}, {906, 0, 2}});
    GiveCorps({{1, {900, 901}}, {2, {906}}, {3, {}}});
    const int now = PlayerScreenHarness::kServerTime;
    GiveShop({{5, 2, now + 2 * kDay, 42, "Mira", {900, 901, 906, 950}, "255,0,203"}});
    // The parameter 5 is the offer's id, by which the details find it in the shop list.
    auto* info = Open(Samsara_BuyInfo::create(), {5}, 4);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_samsaraSkill"), SkillName(2));
    EXPECT_EQ(h.driver.textColorOf("**/Panel_b/Text_samsaraSkill"), kGrade[2]);
    // Of the offer's heroes, corps 1 holds 900 and 901, corps 2 holds 906 and corps 3 none.
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[0]/Text_overlap"), "2");
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[1]/Text_overlap"), "1");
    EXPECT_EQ(h.driver.textOf("**/ListView_corps[2]/Text_overlap"), "0");
    // The first corps is selected on opening, so the marks start on its heroes, 900 and 901.
    EXPECT_EQ(info->GetSelectedCorps(), 1);
    ASSERT_EQ(RowTags("**/Panel_b/ListView_hero"), (std::vector<int>{900, 901, 906, 950}));
    EXPECT_EQ(BackgroundOf("**/Panel_b/ListView_hero[0]"), kMarked);
    EXPECT_EQ(BackgroundOf("**/Panel_b/ListView_hero[2]"), kNormal);
    // The hero the player lacks is named in black.
    EXPECT_EQ(h.driver.textColorOf("**/Panel_b/ListView_hero[3]/Text_name"), kBlack);
    EXPECT_EQ(h.driver.textColorOf("**/Panel_b/ListView_hero[0]/Text_name"), kGrade[2]);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_num3"), "1");
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"),
              UserManager::GetSamsaraTips(XmlManager::Instance()->GetxmlSamsaraSkill(2), 4));
    // Three heroes are owned and one is lacking; the cost is 100 + 120 + 130 + 140 = 490.
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips1"),
              externToSprintf(XmlManager::Instance()->GetText(52165).c_str(), 3, 1, 490, 2150,
                              UserManager::GetSamsaraEffect(4) / 100));
    // Selecting another corps moves the marks and leaves the list in place: 900 loses its mark and
    // 906 gains one.
    ASSERT_TRUE(h.driver.tap("**/ListView_corps[1]"));
    EXPECT_EQ(info->GetSelectedCorps(), 2);
    EXPECT_EQ(BackgroundOf("**/Panel_b/ListView_hero[0]"), kNormal);
    EXPECT_EQ(BackgroundOf("**/Panel_b/ListView_hero[2]"), kMarked);
    Shot("samsara_buy_info");
    // The offer gone from the shop: the details show nothing.
    GiveShop({});
    // The details stay open and follow the shop list: once offer 5 is missing from it, the rows
    // and the skill name are cleared.
    EXPECT_EQ(h.driver.itemCount("**/Panel_b/ListView_hero"), 0u);
    EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_samsaraSkill"), "");
}

} // namespace
