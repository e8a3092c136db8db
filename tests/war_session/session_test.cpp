// The war session: set-up messages, the lockstep frame, the player orders,
// departures and results, and the balancing of computer powers' cities.
#include <set>
#include <tuple>

#include "SessionFixture.h"
#include "war/session/WarDump.h"
#include "net/Sm_r.h"

namespace {

constexpr uint32_t kWorldInfo = 1000102;
constexpr uint32_t kFrameEvent = 1000103;

std::vector<int16_t> Table(size_t size, int16_t first = 11) {
    std::vector<int16_t> table;
    for (size_t i = 0; i < size; ++i) table.push_back(static_cast<int16_t>(first + 37 * i % 997));
    return table;
}

std::vector<WarCity*> CitiesOf(WarObject& war, int32_t powerId) {
    std::vector<WarCity*> list;
    for (const auto& [id, city] : war.Cities())
        if (city.power && city.power->id == powerId) list.push_back(war.GetCity(id));
    return list;
}

std::string Dump(const WarObject& war) {
    std::string line;
    AppendWarDumpLine(war, WarDumpInput{"frame", true, nullptr, nullptr}, line);
    return line;
}

class WarSessionTest : public SessionTest {
protected:
    // Two humans of team 0 (1 is the player's, 3 an ally) and one of team 1.
    void StartSkirmish(size_t tableSize = 300) {
        StartWar(1, {HumanPower(1, kUserId, 0), HumanPower(2, 9002, 1), HumanPower(3, 9003, 0, 10, {103})},
                 Table(tableSize));
    }
    WarCity& FirstCityOf(int32_t powerId) {
        std::vector<WarCity*> cities = CitiesOf(War(), powerId);
        EXPECT_FALSE(cities.empty());
        return *cities.front();
    }
};

TEST_F(WarSessionTest, SetUpCreatesPowersSlotsNeutralAndMap) {
    StartSkirmish();
    WarObject& war = War();
    EXPECT_EQ(war.warId, 7);
    EXPECT_EQ(war.patternId, 1);
    EXPECT_EQ(war.framePeriod, 250);
    ASSERT_EQ(war.ownPower, war.GetPower(1));
    ASSERT_NE(war.GetPower(10), nullptr);
    EXPECT_EQ(war.GetPower(10)->team, 2);
    EXPECT_EQ(war.GetPower(10)->kind, 2);
    EXPECT_EQ(war.GetPower(10)->name, "Neutral");
    ASSERT_NE(war.GetPower(10)->slot, nullptr);
    EXPECT_EQ(war.GetPower(10)->slot->flagIcon, "flagIcon10.png");
    // Team 0 takes the slots of group 0 in id order, team 1 those of group 1.
    EXPECT_EQ(war.GetPower(1)->slot->flagIcon, "flagIcon0.png");
    EXPECT_EQ(war.GetPower(3)->slot->flagIcon, "flagIcon1.png");
    EXPECT_EQ(war.GetPower(2)->slot->flagIcon, "flagIcon4.png");
    for (int32_t id : {1, 2, 3}) EXPECT_EQ(CitiesOf(war, id).size(), 1u) << "power " << id;
    EXPECT_EQ(war.frameNum, 0);
    EXPECT_EQ(war.disaster, nullptr);
}

TEST_F(WarSessionTest, SightIsEveryCellAroundTheFriendlyCitiesAndArmies) {
    StartSkirmish();
    const WarCity& home = FirstCityOf(1);
    const WarCity& target = FirstCityOf(2);
    stream.Order(1, {120, home.id, target.x, target.y, 0, 1, home.heroes.begin()->first, 0});
    for (int frame = 0; frame < 40; ++frame) {
        stream.Tick();
        Feed();
        WarObject& war = War();
        WarCellMap expected;
        for (const auto& [id, city] : war.Cities())
            if (war.IsPowerFF(city.power, war.ownPower)) war.GetSpace(city.x, city.y, 4, expected);
        // An army adds the cells around the one it stood on when its turn came.
        if (war.Armies().empty()) {
            WarCellMap seen;
            war.Sight().ForEach([&seen](int32_t x, int32_t y, uint8_t) { seen[x][y] = 0; });
            EXPECT_EQ(seen, expected) << "frame " << frame;
        } else {
            for (const auto& [x, column] : expected)
                for (const auto& [y, unused] : column) EXPECT_TRUE(war.IsSee(x, y)) << x << "," << y;
        }
    }
    EXPECT_FALSE(War().IsSee(-1, 0));
}

TEST_F(WarSessionTest, SecondStartSignalIsIgnored) {
    StartSkirmish();
    std::string before = Dump(War());
    stream.Start();
    Feed();
    EXPECT_EQ(Dump(War()), before);
}

TEST_F(WarSessionTest, FrameZeroIsAMonthTickWithTheDisasterChosenBeforeAnyCity) {
    // Position 1 takes half of every city's gold; its weight is the whole total.
    LoadSessionData({{"xml/disaster.xml", XmlRows({{"Calm", "", "", "0", "0", "0"},
                                                    {"Drought", "", "", "50", "100", "0"}})}});
    // The pick scales the draw by total / table size, so the table is kept short.
    StartSkirmish(60);
    DrainWarRecords();
    stream.Tick();
    Feed();
    WarObject& war = War();
    ASSERT_NE(war.disaster, nullptr);
    EXPECT_EQ(war.disaster->index, 1);
    EXPECT_EQ(war.month, 0);
    EXPECT_EQ(war.frameNum, 1);
    auto records = DrainWarRecords();
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<int32_t>{kFrameEvent, 1, 8}));
    EXPECT_EQ(records[1], (std::vector<int32_t>{kFrameEvent, 2, 8}));
    // Every map city lost gold to the drought in this very frame.
    std::set<int32_t> struck;
    for (const auto& record : RecordsWithCode(records, kFrameEvent, 103))
        if (record[4] == 0 && record[5] < 0) struck.insert(record[3]);
    for (const auto& [id, city] : war.Cities()) EXPECT_TRUE(struck.count(id)) << "city " << id;
}

TEST_F(WarSessionTest, HoldOneRunsNoFrame) {
    StartSkirmish();
    DrainWarRecords();
    stream.Hold(1);
    Feed();
    EXPECT_EQ(War().frameNum, 0);
    EXPECT_TRUE(DrainWarRecords().empty());
    stream.Tick();
    stream.Hold(0);
    Feed();
    EXPECT_EQ(War().frameNum, 2);
}

TEST_F(WarSessionTest, TwoOrdersForOneCityApplyInArrivalOrderBeforeItsUpdate) {
    struct Case {
        std::vector<std::vector<int32_t>> orders;  // city id filled in
        size_t queued;
    };
    for (const Case& c : {Case{{{101, 0, 1}, {102, 0, 0}}, 0}, Case{{{102, 0, 0}, {101, 0, 1}}, 1}}) {
        StartSkirmish();
        WarCity& city = FirstCityOf(1);
        int32_t gold = city.resources[0];
        for (std::vector<int32_t> order : c.orders) {
            order[1] = city.id;
            stream.Order(1, order);
        }
        stream.Hold(1);  // orders wait for the next tick
        Feed();
        EXPECT_TRUE(city.buildQueue.empty());
        stream.Tick();
        Feed();
        ASSERT_EQ(city.buildQueue.size(), c.queued);
        if (c.queued) {
            // Queued by the order, then counted down by the city in the same frame.
            EXPECT_EQ(city.buildTimer, 199);
        } else {
            EXPECT_GE(city.resources[0], gold);  // the price was refunded
        }
    }
}

TEST_F(WarSessionTest, AnOwnersQueueOrderPostsTheQueueRecordEvenWhenItCancelsNothing) {
    // A cancel (102 a building, 104 a recruitment) of a position before the
    // queue or past its end cancels nothing; every order 101 to 104 of the
    // city's owner posts the production queues record, a foreign one none.
    struct Case {
        int32_t power, kind, position;
        size_t buildings, recruits, records;
    };
    const Case cases[] = {
        {1, 102, -1, 2, 2, 1}, {1, 102, 2, 2, 2, 1}, {1, 102, 0, 1, 2, 1}, {1, 104, -1, 2, 2, 1},
        {1, 104, 5, 2, 2, 1},  {1, 104, 1, 2, 1, 1}, {2, 102, 0, 2, 2, 0}, {2, 104, -1, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << " order " << c.kind << " at " << c.position);
        StartSkirmish();
        WarCity& city = FirstCityOf(1);
        // Queues that do not finish in the frame, so that the city posts nothing itself.
        city.buildQueue = {0, 0};
        city.buildTimer = 100;
        city.recruitQueue = {100, 100};
        city.recruitTimer = 100;
        DrainWarRecords();
        stream.Order(c.power, {c.kind, city.id, c.position});
        stream.Tick();
        Feed();
        EXPECT_EQ(city.buildQueue.size(), c.buildings);
        EXPECT_EQ(city.recruitQueue.size(), c.recruits);
        size_t records = 0;
        for (const auto& record : RecordsWithCode(DrainWarRecords(), kFrameEvent, 102))
            records += record[3] == city.id ? 1 : 0;
        EXPECT_EQ(records, c.records);
    }
}

TEST_F(WarSessionTest, MarchOfAnAllyTakesOnlyItsOwnHeroes) {
    StartSkirmish();
    WarObject& war = War();
    WarCity& host = FirstCityOf(1);
    WarCity& allyCity = FirstCityOf(3);
    const int32_t guest = allyCity.heroes.begin()->first;
    const int32_t ownHero = host.heroes.begin()->first;
    allyCity.reduceH({{guest, 0}});
    host.increaseH({{guest, 0}});
    host.resources[100] = 5000;
    const WarCity& target = FirstCityOf(2);

    auto march = [&](std::vector<int32_t> heroes) {
        std::vector<int32_t> order = {120, host.id, target.x, target.y, 0, static_cast<int32_t>(heroes.size())};
        order.insert(order.end(), heroes.begin(), heroes.end());
        order.insert(order.end(), {2, 100, 100});
        stream.Order(3, order);
        stream.Tick();
        Feed();
    };
    march({guest, ownHero});  // a hero of the host's owner: nothing moves
    EXPECT_TRUE(war.Armies().empty());
    march({});  // no heroes and the soldiers are not the ally's: nothing moves
    EXPECT_TRUE(war.Armies().empty());
    march({guest});
    ASSERT_EQ(war.Armies().size(), 1u);
    const WarArmy& army = war.Armies().begin()->second;
    EXPECT_EQ(army.heroes, (WarIdSet{{guest, 0}}));
    EXPECT_EQ(army.GetMoneySoldierTotal(), 0);
    EXPECT_EQ(army.power, war.GetPower(3));
    EXPECT_FALSE(host.IsHero(guest));
    EXPECT_GE(host.resources[100], 5000);
}

TEST_F(WarSessionTest, ConvoyWithoutHeroesNeedsTwoThousandUnits) {
    for (auto [gold, soldiers, armies] : {std::tuple{999, 1000, 0u}, std::tuple{1000, 1000, 1u}}) {
        StartSkirmish();
        WarCity& city = FirstCityOf(1);
        city.resources = {{0, gold}, {100, soldiers}};
        const WarCity& target = FirstCityOf(2);
        stream.Order(1, {120, city.id, target.x, target.y, 0, 0, 4, 0, 100, 100, 100});
        stream.Tick();
        Feed();
        EXPECT_EQ(War().Armies().size(), armies) << gold + soldiers << " units";
    }
}

TEST_F(WarSessionTest, CityHandOverGoesOnlyToAnotherPowerOfTheSameTeam) {
    for (auto [target, handedOver] : {std::pair{1, false}, std::pair{2, false}, std::pair{3, true}}) {
        StartSkirmish();
        WarCity& city = FirstCityOf(1);
        DrainWarRecords();
        stream.Order(1, {115, city.id, target});
        stream.Tick();
        Feed();
        auto news = RecordsWithCode(DrainWarRecords(), kWorldInfo, 3);
        EXPECT_EQ(city.power->id, handedOver ? 3 : 1) << "to " << target;
        EXPECT_EQ(news.size(), handedOver ? 1u : 0u);
        if (handedOver) {
            EXPECT_EQ(news[0][3], 3);
            EXPECT_EQ(news[0][4], 0);
        }
    }
}

TEST_F(WarSessionTest, InvalidOrdersChangeNothing) {
    // The same war run with and without the invalid orders dumps the same state.
    std::vector<std::string> plain, withOrders;
    for (bool invalid : {false, true}) {
        StartSkirmish();
        const int32_t own = FirstCityOf(1).id;
        const int32_t foreign = FirstCityOf(2).id;
        std::vector<std::string>& dumps = invalid ? withOrders : plain;
        const std::vector<std::pair<int32_t, std::vector<int32_t>>> orders = {
            {1, {}},                                    // no kind
            {1, {999, own, 1, 2}},                      // unknown kind
            {1, {101, own}},                            // cut: no building kind
            {1, {103, foreign, 100}},                   // a city of another power
            {2, {102, foreign, -1}},                    // negative queue position
            {77, {101, own, 0}},                        // no such power
            {1, {120, own, 3, 3, 0, 4, 1}},             // hero list cut
            {1, {120, own, 3, 3, 0, 0, 2, 100}},        // resource pair cut
            {1, {116, own, 2, 0}},                      // building list cut
            {1, {130, 999999, 1, 1, 0}},                // no such army
            {1, {131}},                                 // cut
            {1, {140, 999999, 0, 0, 0, 0, 0, 0, 0}},    // no such battlefield
            {1, {140, 1, 0, 0, 0, 0, 0, 0}},            // cut
            {1, {141, 999999, 0}},                      // no such battlefield
            {1, {115, own}},                            // cut
        };
        for (int frame = 0; frame < 3; ++frame) {
            if (invalid)
                for (const auto& [power, data] : orders) stream.Order(power, data);
            stream.Tick();
            Feed();
            dumps.push_back(Dump(War()));
        }
    }
    EXPECT_EQ(plain, withOrders);
}

TEST_F(WarSessionTest, DepartureOfTheOwnPowerEndsTheWar) {
    struct Case {
        int32_t powerId;
        bool ends;
        bool news;
    };
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{99, false, true}}) {
        StartSkirmish();
        DrainWarRecords();
        stream.PowerLeft(c.powerId);
        Feed();
        auto records = DrainWarRecords();
        EXPECT_EQ(RecordsWithCode(records, kFrameEvent, 3).size(), c.ends ? 1u : 0u) << c.powerId;
        auto news = RecordsWithCode(records, kWorldInfo, 5);
        ASSERT_EQ(news.size(), c.news ? 1u : 0u) << c.powerId;
        if (c.news) {
            EXPECT_EQ(news[0], (std::vector<int32_t>{kWorldInfo, 5, 12, c.powerId}));
        }
        if (WarPower* power = War().GetPower(c.powerId)) {
            EXPECT_EQ(power->state, 3);
        }
        EXPECT_EQ(War().GetPower(99), nullptr);
        // Frames keep running after the end if ticks keep coming.
        stream.Tick();
        Feed();
        EXPECT_EQ(War().frameNum, 1);
    }
}

TEST_F(WarSessionTest, ResultsSetTheStatesAndEndTheWar) {
    StartSkirmish();
    DrainWarRecords();
    stream.Raw(1013, std::string("\x02\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x00", 12));  // cut: one pair only
    Feed();
    EXPECT_TRUE(DrainWarRecords().empty());
    EXPECT_EQ(War().GetPower(1)->state, 2);
    stream.Result({{1, 4}, {2, 5}, {42, 4}});
    Feed();
    EXPECT_EQ(RecordsWithCode(DrainWarRecords(), kFrameEvent, 3).size(), 1u);
    EXPECT_EQ(War().GetPower(1)->state, 4);
    EXPECT_EQ(War().GetPower(2)->state, 5);
    EXPECT_EQ(War().GetPower(3)->state, 2);
    EXPECT_EQ(War().GetPower(42), nullptr);
}

TEST_F(WarSessionTest, PowerRecordsReadWholeAreKeptWhenTheMessageIsCut) {
    stream.Setup(7, 1, 250, 0);
    stream.RandTable(Table(50));
    stream.Powers({HumanPower(1, kUserId, 0), HumanPower(2, 9002, 1)});
    Feed();
    // The same powers again, the second record cut short: the first is applied
    // (its hero entries appended), the second is not.
    WarStreamWriter again;
    WarStreamPower first = HumanPower(1, kUserId, 0, 20, {101});
    first.name = "Renamed";
    again.Powers({first, HumanPower(2, 9002, 1, 20)});
    std::vector<char> bytes = again.Bytes();
    bytes.resize(bytes.size() - 3);
    bytes[0] = static_cast<char>(bytes.size() & 0xFF);
    bytes[1] = static_cast<char>(bytes.size() >> 8);
    Sm_r reader(bytes.data(), bytes.size());
    reader.SetReadPosition(4);
    manager.News(1002, reader);
    const WarPower& one = *War().GetPower(1);
    EXPECT_EQ(one.name, "Renamed");
    EXPECT_EQ(one.LevelId(), 20);
    EXPECT_EQ(one.heroEntries.at(101).size(), 8u);
    EXPECT_EQ(War().GetPower(2)->LevelId(), 10);
    EXPECT_EQ(War().ownPower, War().GetPower(1));
}

TEST_F(WarSessionTest, MessagesWithoutAWarOrCutAreIgnored) {
    stream.RandTable(Table(5));
    stream.Tick();
    stream.Start();
    Feed();
    EXPECT_FALSE(manager.Is());
    stream.Raw(1000, std::string("\x07\x00\x00\x00\x01\x00", 6));  // cut set-up
    Feed();
    EXPECT_FALSE(manager.Is());
    stream.Setup(7, 1, 250, 0);
    stream.Raw(1001, std::string("\x03\x00\x00\x00\x01\x00\x02\x00", 8));  // two of three values
    Feed();
    EXPECT_TRUE(War().randTable.empty());
}

TEST_F(WarSessionTest, TeamWithoutMapCitiesSendsTheWinner) {
    StartSkirmish();
    for (const auto& [id, city] : War().Cities())
        if (city.power->team == 0) War().GetCity(id)->power = War().GetPower(2);
    EXPECT_EQ(War().GoIsCityWinLost(), 1);
    EXPECT_EQ(sent, (std::vector<std::vector<int32_t>>{{1013, 1}}));
}

// The computer powers of a team rebalance their cities on every month tick.
class PowerNpcBalanceTest : public ::testing::Test {
protected:
    void SetUp() override { LoadSessionData(); }

    // Computer powers 1, 2, ... of team 0 with the given numbers of map cities.
    void Build(const std::vector<int32_t>& counts, std::vector<int32_t> table) {
        War().randTable = std::move(table);
        for (size_t p = 0; p < counts.size(); ++p) {
            const int32_t id = static_cast<int32_t>(p) + 1;
            WarPower& power = War().AddPower(id);
            power.kind = 1;
            War().AddPowerNpc(power);
            for (int32_t c = 0; c < counts[p]; ++c) War().AddCity(10 * c, 10 * id, 0, &power);
        }
        War().randIndex = 0;
    }
    std::vector<size_t> Counts() {
        std::vector<size_t> counts;
        for (auto& [id, power] : War().powers) counts.push_back(CitiesOf(War(), id).size());
        return counts;
    }

    WarObject& War() { return made.War(); }
    HandMadeWar made;
};

TEST_F(PowerNpcBalanceTest, GiversHandOneCityToEachTaker) {
    struct Case {
        const char* what;
        std::vector<int32_t> counts;
        std::vector<size_t> after;
        int32_t draws;
    };
    const Case cases[] = {
        {"avg 5: 5 takes, 4 and 6 stay out, 7 gives", {5, 4, 6, 7}, {6, 4, 6, 6}, 1},
        {"avg 1: 4 gives, 3 takes, 0 stays out", {4, 3, 0, 0, 0}, {3, 4, 0, 0, 0}, 1},
        {"avg 1: 3 is a taker, not a giver", {3, 0, 0}, {3, 0, 0}, 0},
        {"avg 2: three takers of one giver", {8, 0, 2, 0}, {5, 1, 3, 1}, 3},
        {"a single computer power", {9}, {9}, 0},
    };
    for (const Case& c : cases) {
        made.Reset();
        // Draws land on position 1 of the giver's list, never its main city.
        Build(c.counts, {0, 1, 1, 1});
        War().RunFrame_PowerNpc();
        EXPECT_EQ(Counts(), c.after) << c.what;
        EXPECT_EQ(War().randIndex, c.draws % 4) << c.what;
    }
}

TEST_F(PowerNpcBalanceTest, PickedMainCityStaysWithTheGiver) {
    Build({5, 4, 6, 7}, {0, 0});  // position 0: the giver's main city
    War().RunFrame_PowerNpc();
    EXPECT_EQ(Counts(), (std::vector<size_t>{5, 4, 6, 7}));
    EXPECT_TRUE(RecordsWithCode(made.DrainRecords(), kWorldInfo, 3).empty());
}

}  // namespace
