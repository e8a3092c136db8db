// The city command dialogs on a war of the shipped data: the interior's
// orders and refreshes, its costs and progress, the standing orders and the
// hand-over to an ally, each order read back exactly as the client sent it.
#include <gtest/gtest.h>

#include <algorithm>

#include "WarDialogFixture.h"
#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "war_view/UiScene_CityAgent.h"
#include "war_view/UiScene_CityChange.h"
#include "war_view/UiScene_CityInterior.h"

namespace {

// Only kRed and kWhite mark costs, red for one the stock can't pay; kYellow is the colour expected
// of a power's name in the hand-over list.
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kYellow{255, 255, 0};

// A tap on the building or recruit list orders that kind, while a tap on either Produce list takes
// an entry back by its position in the queue, so tests find the former rows by tag and the latter
// by index.
const std::string kBuildings = "**/Panel_building/ListView_building";
const std::string kBuildQueue = "**/Panel_building/ListView_buildingProduce";
const std::string kRecruits = "**/Panel_recruit/ListView_recruit";
const std::string kRecruitQueue = "**/Panel_recruit/ListView_recruitProduce";

// A missing row or bar records a failure and gives -1. That lies outside the range 0 to 100, so
// the caller's comparison fails too instead of passing by chance.
float BarOf(engine::Node* row) {
    auto* bar = row ? dynamic_cast<engine::LoadingBar*>(row->findByPath("LoadingBar_speed")) : nullptr;
    EXPECT_NE(bar, nullptr);
    return bar ? bar->getPercent() : -1;
}

// Several of these texts are format strings, which the tests fill with externToSprintf to get the
// wording the dialog should show.
std::string Text(int id) { return XmlManager::Instance()->GetText(id); }

class CityInteriorTest : public WarDialogTest {
protected:
    // The dialog takes the city id as its single open parameter, and the last argument is the code
    // it is opened under.
    UiScene_CityInterior* Open() { return h.OpenSon(UiScene_CityInterior::create(), {OwnCityId()}, 0); }
    // Rows carry the kind they stand for as their tag. A tag that isn't in the list gives the row
    // count, an index one past the last row, and not an error.
    size_t RowOf(const std::string& list, int tag) {
        std::vector<int> tags = Tags(list);
        return static_cast<size_t>(std::find(tags.begin(), tags.end(), tag) - tags.begin());
    }
};

// Follows orders in both directions: a tap sends values but changes no queue, and only when those
// same values are relayed does the war apply them and the dialog show them.
TEST_F(CityInteriorTest, FourTapsSendFourOrdersAndTheQueuesShowWhatTheWarApplied) {
    StartWar();
    const int32_t city = OwnCityId();
    Open();
    std::vector<int> buildings;
    // The rows must follow the order in which the city's own container gives its buildings, so the
    // expected tags are collected from it and not written out.
    for (const auto& [building, level] : CityOf(kOwnPower).buildings) buildings.push_back(building);
    ASSERT_EQ(Tags(kBuildings), buildings);
    ASSERT_EQ(Tags(kRecruits), (std::vector<int>{99, 100}));

    ASSERT_TRUE(TapRow(kBuildings, RowOf(kBuildings, 0)));
    // The order is kept so that the relay further down passes on exactly what the client sent. Its
    // values are the order kind, the city and the building kind.
    const std::vector<int32_t> build = NextOrder();
    EXPECT_EQ(build, (std::vector<int32_t>{101, city, 0}));
    ASSERT_TRUE(TapRow(kRecruits, RowOf(kRecruits, 100)));
    const std::vector<int32_t> recruit = NextOrder();
    EXPECT_EQ(recruit, (std::vector<int32_t>{103, city, 100}));
    // Nothing shows before the server relays the orders.
    h.Frames(2);
    // Frames alone must not fill the queues; a row here would mean that the dialog showed an order
    // the war had not yet applied.
    EXPECT_EQ(Rows(kBuildQueue), 0u);
    EXPECT_EQ(Rows(kRecruitQueue), 0u);

    Relay(kOwnPower, build);
    EXPECT_EQ(Rows(kBuildQueue), 1u);
    Relay(kOwnPower, recruit);
    EXPECT_EQ(Rows(kRecruitQueue), 1u);
    // A queued row is tagged with the building kind it produces, here 0.
    EXPECT_EQ(Tags(kBuildQueue), (std::vector<int>{0}));

    ASSERT_TRUE(TapRow(kBuildQueue, 0));
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{102, city, 0}));
    ASSERT_TRUE(TapRow(kRecruitQueue, 0));
    // The recruit queued is kind 100 yet the order ends in 0, which shows that a cancel names the
    // position in the queue and not the kind.
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{104, city, 0}));
    // Each of the four taps was matched by one NextOrder, so an order left over now would mean
    // that some tap sent twice.
    EXPECT_TRUE(SendsNothing());
}

TEST_F(CityInteriorTest, AProductionChangeOfAnotherCityRebuildsNothing) {
    StartWar();
    const int32_t city = OwnCityId();
    Open();
    Relay(kOwnPower, {101, city, 0});
    ASSERT_EQ(Rows(kBuildQueue), 1u);
    engine::NodePtr queued = Row(kBuildQueue, 0)->self();  // held, so that its address is not reused
    // Held for the same reason as the queued row: while the old node lives, a rebuilt row can't
    // get its address and pass for it.
    engine::NodePtr money = Row("**/Panel_win/ListView_money", 0)->self();

    Relay(kAllyPower, {101, CityOf(kAllyPower).id, 0});
    ASSERT_EQ(CityOf(kAllyPower).buildQueue.size(), 1u);  // the ally's city did change
    // Comparing node addresses tells a kept row from a rebuilt one even where both would show the
    // same content.
    EXPECT_EQ(Row(kBuildQueue, 0), queued.get());
    EXPECT_EQ(Row("**/Panel_win/ListView_money", 0), money.get());

    // The counterpart: a change to the shown city must replace the rows. Without it the address
    // checks above would also pass for a dialog that never refreshes.
    Relay(kOwnPower, {101, city, 0});
    EXPECT_EQ(Rows(kBuildQueue), 2u);
    EXPECT_NE(Row(kBuildQueue, 0), queued.get());
}

// The boundary is strict: a stock equal to the cost still pays it. With a cost of 100, a stock of
// 99 is red, while 100 and 101 are white.
TEST_F(CityInteriorTest, ACostAboveTheStockIsRedAndAnyOtherWhite) {
    StartWar();
    WarCity& city = CityOf(kOwnPower);
    WarAmounts price;
    city.GetBuildingBuyMoney(0, price);
    // With one kind in the price, the first slot is certain to show kind 0, the one whose stock is
    // varied below.
    ASSERT_EQ(price.size(), 1u);
    const int32_t cost = price.at(0);
    struct Case {
        int32_t stock;
        engine::Color3B colour;
    };
    for (const Case& c : {Case{cost - 1, kRed}, Case{cost, kWhite}, Case{cost + 1, kWhite}, Case{0, kRed}}) {
        SCOPED_TRACE(c.stock);
        // The stock is written straight into the war before the dialog opens, so its rows are
        // built from this value and no order or refresh is involved.
        city.resources[0] = c.stock;
        Open();
        engine::Node* row = Row(kBuildings, RowOf(kBuildings, 0));
        engine::Text* amount = TextIn(row, "Text_money0");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), externToString(cost));
        EXPECT_EQ(amount->getTextColor(), c.colour);
        EXPECT_TRUE(amount->isVisible());
    }
}

TEST_F(CityInteriorTest, ARecruitCostOfZeroTakesNoSlot) {
    // Veterans cost 1200 gold, 50 iron and 300 horses; at a recruit rate of 1 %
    // the iron rounds down to 0 and the horses move up into its slot.
    ReloadData({{"xml/warMoney.xml", {{"costKind2=\"10\" costAmount2=\"300\"", "costKind2=\"10\" costAmount2=\"50\""}}},
                {"xml/city.xml", {{"baseGrade=\"6\" recruitRate=\"100\"", "baseGrade=\"6\" recruitRate=\"1\""}}}});
    // The war starts after the reload, so that its cities work with the changed cost and rate.
    StartWar();
    WarCity& city = CityOf(kOwnPower);
    WarAmounts price;
    city.GetRecruitMoney(99, price);
    // 1200, 50 and 300 at 1 % give 12, 0.5 cut to 0, and 3. The iron entry stays in the price with
    // amount 0, so leaving it out is up to the dialog.
    ASSERT_EQ(price, (WarAmounts{{0, 12}, {10, 0}, {11, 3}}));
    // Two horses against a cost of 3 make the amount red. As it now sits in the second slot, this
    // also checks that the colour follows the kind shown there and not the kind that would have
    // had the slot.
    city.resources[11] = 2;
    Open();
    engine::Node* row = Row(kRecruits, RowOf(kRecruits, 99));
    ASSERT_NE(row, nullptr);
    // The icon's picture is named after the resource kind, so its texture name tells which kind a
    // slot stands for after the others have moved up.
    auto icon = [&](int slot) { return dynamic_cast<engine::ImageView*>(row->findByPath("Image_moneyIcon" + std::to_string(slot))); };
    EXPECT_EQ(TextIn(row, "Text_money0")->getString(), "12");
    EXPECT_EQ(icon(0)->getTextureName(), "money0.png");
    EXPECT_EQ(TextIn(row, "Text_money1")->getString(), "3");
    EXPECT_EQ(icon(1)->getTextureName(), "money11.png");
    EXPECT_EQ(TextIn(row, "Text_money1")->getTextColor(), kRed);
    // An unused slot keeps its nodes and is hidden, both number and icon, so the lookup still
    // finds them.
    EXPECT_FALSE(TextIn(row, "Text_money2")->isVisible());
    EXPECT_FALSE(icon(2)->isVisible());
    // A building's cost entry of 0 is still shown: the slot holds 0.
}

TEST_F(CityInteriorTest, TheHeadOfEachQueueShowsItsProgressOverTicks) {
    StartWar();
    const int32_t city = OwnCityId();
    Open();
    // The order of these relays matters, as each one also runs the war by a frame. The building
    // gets its own frame, the two that follow and the first tick, which makes 4; the recruitment,
    // relayed second, gets 3.
    Relay(kOwnPower, {101, city, 0});
    Relay(kOwnPower, {103, city, 100});
    Relay(kOwnPower, {101, city, 0});
    const WarCity& state = CityOf(kOwnPower);
    const int32_t buildTotal = state.power->GetBuildingProduceTimer();
    const int32_t recruitTotal = state.power->GetRecruitProduceTimer();
    // The totals divide the frames in the expected shares below, so they have to be positive; they
    // are read from the power, which owns both timers.
    ASSERT_GT(buildTotal, 3);
    ASSERT_GT(recruitTotal, 3);
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        Tick();
        // The building has run 4 + tick frames, the recruitment 3 + tick.
        EXPECT_FLOAT_EQ(BarOf(Row(kBuildQueue, 0)), 100.0f * static_cast<float>(4 + tick) / buildTotal);
        // With a recruit timer of 200, for example, the three passes would expect 1.5, 2 and 2.5
        // percent.
        EXPECT_FLOAT_EQ(BarOf(Row(kRecruitQueue, 0)), 100.0f * static_cast<float>(3 + tick) / recruitTotal);
        // Only the head of a queue is worked on. The second building, relayed last, waits at
        // exactly 0 however many ticks pass.
        EXPECT_EQ(BarOf(Row(kBuildQueue, 1)), 0.0f);
    }
}

// Calls the function directly, without a war or a dialog. For a positive timer the result is 100 *
// (total - remaining) / total: 200 with 199 left gives 0.5, and 150 with 75 left gives 50.
TEST(QueueHeadProgressTest, IsTheShareDoneOfAPositiveTimerWithinZeroToAHundred) {
    struct Case {
        int32_t total, remaining;
        float percent;
    };
    const Case cases[] = {
        {200, 200, 0.0f}, {200, 199, 0.5f}, {200, 0, 100.0f}, {150, 75, 50.0f},
        {0, 0, 0.0f},     {0, -5, 0.0f},    {-10, 3, 0.0f},   // no timer: 0, never a division by 0
        {200, 250, 0.0f}, {200, -50, 100.0f},                 // beyond the ends: clamped
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(QueueHeadProgress(c.total, c.remaining), c.percent) << c.total << " " << c.remaining;
}

// The bonus isn't proportional to the attribute but grows faster: 50 gives 31, twice that gives
// 74, and 200 gives 198. No hero, or an attribute of 0, has to give 0.
TEST(HeroBonusPercentTest, FollowsTheBonusOfTheBestHero) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {50, 31}, {100, 74}, {200, 198}};
    for (const auto& [attribute, percent] : cases) EXPECT_EQ(HeroBonusPercent(attribute), percent) << attribute;
}

TEST_F(CityInteriorTest, ShowsTheCityStockHeroBonusesAndRates) {
    StartWar();
    const WarCity& city = CityOf(kOwnPower);
    Open();
    const std::string money = "**/Panel_win/ListView_money";
    const std::string soldier = "**/Panel_win/ListView_soldier";
    // Money and soldiers are split into two lists, each with rows tagged by resource kind in
    // ascending order.
    EXPECT_EQ(Tags(money), (std::vector<int>{0, 10, 11}));
    EXPECT_EQ(Tags(soldier), (std::vector<int>{99, 100}));
    EXPECT_EQ(TextIn(Row(money, 0), "Text_num")->getString(), externToString(city.Amount(0)));
    EXPECT_EQ(TextIn(Row(soldier, 1), "Text_num")->getString(), externToString(city.Amount(100)));
    const int32_t a2 = city.GetAttribute2();
    // An attribute of 0 would also give a bonus of 0, and the text check below could then not tell
    // a computed bonus from a missing one.
    EXPECT_GT(a2, 0);
    EXPECT_EQ(h.driver.textOf("**/Panel_building/Text_attribute2"),
              externToSprintf(Text(22006).c_str(), a2, HeroBonusPercent(a2)));
    EXPECT_EQ(h.driver.textOf("**/Panel_building/Text_maxLevel"), externToSprintf(Text(22008).c_str(), 15));
    // The text shows a fifth of the power's recruit timer; a timer of 200 would be written as 40.
    EXPECT_EQ(h.driver.textOf("**/Panel_recruit/Text_speedUp"),
              externToSprintf(Text(22009).c_str(), 0.2f * city.power->GetRecruitProduceTimer()));
    engine::Node* veterans = Row(kRecruits, RowOf(kRecruits, 99));
    EXPECT_EQ(TextIn(veterans, "Text_yield")->getString(), externToString(city.GetRecruitYield(99)));
    EXPECT_EQ(TextIn(veterans, "Text_soldierB")->getString(), externToString(city.kind->soldierRate99));
    engine::Node* hall = Row(kBuildings, RowOf(kBuildings, 0));
    EXPECT_EQ(TextIn(hall, "Text_level")->getString(), externToString(city.GetBuildingLevel(0)));
    EXPECT_EQ(TextIn(hall, "Text_yield")->getString(), externToString(city.GetBuildingYield(0)));
}

TEST_F(CityInteriorTest, ACityHandedToAnAllyShowsNothingMoreAndSendsNothing) {
    StartWar();
    const int32_t city = OwnCityId();
    Open();
    // The lists must hold rows first, or the zero counts after the hand-over would prove nothing.
    ASSERT_GT(Rows(kBuildings), 0u);
    // Order 115 names the city and its new owner. The dialog stays open through the change and has
    // to empty itself.
    Relay(kOwnPower, {115, city, kAllyPower});
    ASSERT_EQ(War().GetCity(city)->power->id, kAllyPower);
    for (const std::string& list : {kBuildings, kBuildQueue, kRecruits, kRecruitQueue, std::string("**/Panel_win/ListView_money")})
        EXPECT_EQ(Rows(list), 0u) << list;
    EXPECT_EQ(h.driver.textOf("**/Panel_building/Text_attribute2"), "");
    // A tick with the dialog still open runs its refresh on a city the player no longer owns,
    // which must neither fill the lists again nor send an order.
    Tick();
    EXPECT_TRUE(SendsNothing());
}

class CityAgentTest : public WarDialogTest {
protected:
    // Opened under code 3, with the player's city as its parameter.
    UiScene_CityAgent* Open() { return h.OpenSon(UiScene_CityAgent::create(), {OwnCityId()}, 3); }
};

// The orders are edited inside the dialog only. The limit of five applies to the builds and to the
// recruits separately, and an entry taken out frees its place for a new one.
TEST_F(CityAgentTest, EachOrderListHoldsFiveEntriesAndATapRemovesOne) {
    StartWar();
    Open();
    struct Case {
        std::string choices, orders;
    };
    for (const Case& c : {Case{"**/Panel_agent0_0/ListView_building", "**/Panel_agent0_0/ListView_buildingAgent"},
                          Case{"**/Panel_agent0_1/ListView_recruit", "**/Panel_agent0_1/ListView_recruitAgent"}}) {
        SCOPED_TRACE(c.choices);
        // All six taps must reach the row, but the sixth adds nothing because the list is full.
        // The same kind may fill all five places.
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(TapRow(c.choices, 0));
        EXPECT_EQ(Rows(c.orders), 5u);
        ASSERT_TRUE(TapRow(c.orders, 2));
        EXPECT_EQ(Rows(c.orders), 4u);
        ASSERT_TRUE(TapRow(c.choices, 0));
        EXPECT_EQ(Rows(c.orders), 5u);
        ASSERT_TRUE(TapRow(c.choices, 0));
        EXPECT_EQ(Rows(c.orders), 5u);
    }
    EXPECT_TRUE(SendsNothing());
}

// The order is one flat list: kind, city, the number of builds and the builds, the number of
// recruits and the recruits, the number of percentage pairs and the pairs, then the target city.
TEST_F(CityAgentTest, ConfirmSendsTheWholeSetWithKindsAtZeroAndCloses) {
    StartWar();
    const int32_t city = OwnCityId();
    Open();
    ASSERT_TRUE(TapRow("**/Panel_agent0_0/ListView_building", 0));
    ASSERT_TRUE(TapRow("**/Panel_agent0_0/ListView_building", 0));
    const std::vector<int> recruitKinds = Tags("**/Panel_agent0_1/ListView_recruit");
    ASSERT_EQ(recruitKinds, (std::vector<int>{99, 100}));
    ASSERT_TRUE(TapRow("**/Panel_agent0_1/ListView_recruit", 1));
    ASSERT_TRUE(h.driver.tap("**/Panel_agent1/Button_money1"));   // every money kind at 0
    ASSERT_TRUE(h.driver.tap("**/Panel_agent1/Button_soldier0"));  // every soldier kind at 100
    EXPECT_EQ(TextIn(Row("**/Panel_agent1/ListView_soldier", 0), "Text_num")->getString(), "100/100");
    EXPECT_EQ(TextIn(Row("**/Panel_agent1/ListView_money", 0), "Text_num")->getString(), "0/100");
    // The player's single city is the only target on offer, so the target at the end of the order
    // equals the city at its start.
    ASSERT_EQ(Tags("**/Panel_agent1/ListView_city"), (std::vector<int>{city}));
    ASSERT_TRUE(TapRow("**/Panel_agent1/ListView_city", 0));
    // Read before the confirming tap, since the list goes away with the dialog.
    const int32_t building = Tags("**/Panel_agent0_0/ListView_building")[0];
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_ok"));
    const std::vector<int32_t> order = NextOrder();
    EXPECT_EQ(order, (std::vector<int32_t>{116, city, 2, building, building, 1, 100, 5, 0, 0, 10, 0, 11, 0, 99, 100,
                                           100, 100, city}));
    // The fixed six are the kind, the city, the three counts and the target. Here 2 + 1 + 10 + 6
    // makes 19 values.
    EXPECT_EQ(order.size(), 2u + 1 + 2 * 5 + 6);  // builds + recruits + 2 x percentages + 6
    h.Frames(1);
    EXPECT_FALSE(h.Host()->IsSon());

    // The war takes it as the city's standing orders, and the dialog reads them back.
    Relay(kOwnPower, order);
    EXPECT_EQ(CityOf(kOwnPower).agent.builds, (std::vector<int32_t>{building, building}));
    Open();
    EXPECT_EQ(Rows("**/Panel_agent0_0/ListView_buildingAgent"), 2u);
    EXPECT_EQ(Tags("**/Panel_agent0_1/ListView_recruitAgent"), (std::vector<int>{100}));
    // Row 1 is soldier kind 100, whose slider must come back at the 100 % that was sent.
    auto* slider = dynamic_cast<engine::Slider*>(Row("**/Panel_agent1/ListView_soldier", 1)->findByPath("Slider_0"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 100);
}

TEST_F(CityAgentTest, WithNoTargetTheOrderEndsWithZeroAndOnALostCityNothingIsSent) {
    StartWar();
    const int32_t city = OwnCityId();
    Open();
    ASSERT_TRUE(TapRow("**/Panel_agent1/ListView_city", 0));
    // This button takes back the target chosen just before, so the order ends with 0 and not with
    // the city.
    ASSERT_TRUE(h.driver.tap("**/Panel_agent1/Button_city0"));
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_ok"));
    // After the city come zero builds, zero recruits, zero pairs and no target. No percentage was
    // set, so there are no pairs at all, not five pairs holding 0.
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{116, city, 0, 0, 0, 0}));

    Open();
    // The city is lost while the dialog is open. Confirming must still close it, but without an
    // order for a city that now belongs to someone else.
    Relay(kOwnPower, {115, city, kAllyPower});
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_ok"));
    EXPECT_TRUE(SendsNothing());
    EXPECT_FALSE(h.Host()->IsSon());
}

class CityChangeTest : public WarDialogTest {
protected:
    // Takes the city as an argument because one test opens the dialog on a city that has already
    // passed to the ally.
    UiScene_CityChange* Open(int32_t city) { return h.OpenSon(UiScene_CityChange::create(), {city}, 1); }
};

TEST_F(CityChangeTest, ListsOnlyTheFriendlyPowersOtherThanThePlayersOwn) {
    StartWar();
    const int32_t city = OwnCityId();
    Open(city);
    // Of the four powers (and the neutral one) only the ally is listed.
    struct Case {
        int32_t power;
        bool listed;
    };
    const std::vector<int> rows = Tags("**/Pane_master/ListView_master");
    // Counting the tag also catches a power listed twice, which a plain search would miss.
    for (const Case& c : {Case{kOwnPower, false}, Case{kAllyPower, true}, Case{kEnemyPower, false},
                          Case{kOtherEnemyPower, false}, Case{10, false}})
        EXPECT_EQ(std::count(rows.begin(), rows.end(), c.power), c.listed ? 1 : 0) << c.power;
    ASSERT_EQ(rows.size(), 1u);
    engine::Node* row = Row("**/Pane_master/ListView_master", 0);
    const WarPower& ally = *War().GetPower(kAllyPower);
    EXPECT_EQ(TextIn(row, "Text_master")->getString(), ally.name);
    EXPECT_EQ(TextIn(row, "Text_master")->getTextColor(), kYellow);
    EXPECT_EQ(TextIn(row, "Text_flagName")->getString(), ally.GetPowerFalgName());
    EXPECT_EQ(TextIn(row, "Text_cityNum")->getString(), "1");
    EXPECT_EQ(TextIn(row, "Text_heroNum")->getString(), "2");
    // The number shown is the power's total of soldiers, taken from the war because it depends on
    // the loaded data.
    EXPECT_EQ(TextIn(row, "Text_soldierNum")->getString(), externToString(ally.GetMoneySoldierTotal()));
}

TEST_F(CityChangeTest, ConfirmSendsTheCityAndTheChosenPowerAndCloses) {
    StartWar();
    const int32_t city = OwnCityId();
    Open(city);
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_ok"));  // nothing chosen: power 0
    EXPECT_EQ(NextOrder(), (std::vector<int32_t>{115, city, 0}));
    h.Frames(1);
    EXPECT_FALSE(h.Host()->IsSon());
    Open(city);
    ASSERT_TRUE(TapRow("**/Pane_master/ListView_master", 0));
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_ok"));
    // Kept for the relay, so the war changes the owner by the very values the dialog sent.
    const std::vector<int32_t> order = NextOrder();
    EXPECT_EQ(order, (std::vector<int32_t>{115, city, kAllyPower}));
    Relay(kOwnPower, order);
    EXPECT_EQ(War().GetCity(city)->power->id, kAllyPower);
    // Now the city is the ally's: a dialog opened on it lists nothing and sends nothing.
    Open(city);
    EXPECT_EQ(Rows("**/Pane_master/ListView_master"), 0u);
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_ok"));
    EXPECT_TRUE(SendsNothing());
}

}  // namespace
