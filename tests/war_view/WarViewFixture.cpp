/*
 * Feeds a war scene from one growing message stream. StartWar, Ticks and Relay append to the
 * stream, and Send passes on the part the server has not had yet, so the order of the calls is the
 * order the client reads. StartWar must come first, since the other helpers read the war and map
 * it waits for. Relay does not wait for anything: a relayed order, also one from SendArmy, needs
 * Ticks after it before a test looks at the result. The remaining helpers look up cities, roads,
 * heroes and armies in the client's own war.
 */
#include "WarViewFixture.h"

#include <algorithm>
#include <filesystem>

#include "SentOrders.h"
#include "WarStreamGen.h"
#include "app/EventCode.h"
#include "net/MessageNumber.h"
#include "war/session/WarManager.h"
#include "war_view/UiSceneManager.h"
#include "war_view/WarViewScreens.h"

namespace {
// The two soldier ids that SendArmy names in an order with soldiers.
constexpr int32_t kVeterans = 99;
constexpr int32_t kLevies = 100;
} // namespace

void WarViewTest::SetUp() { h = std::make_unique<ScreenHarness>(); }

// The singletons outlive the fixture. The screens are emptied while the harness still exists, and
// the user id is cleared so that the next test does not start as this viewer.
void WarViewTest::TearDown() {
    UiSceneManager::Instance()->Empty();
    h.reset();
    WarManager::Instance()->SetUserId(0);
}

// Relies on the stream only ever being appended to. With 100 bytes sent and 130 held, the last 30
// go out; with nothing new, nothing is sent.
void WarViewTest::Send() {
    const std::vector<char>& bytes = stream.Bytes();
    if (sent_ == bytes.size()) return;
    h->server.Send(std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(sent_), bytes.end()));
    sent_ = bytes.size();
}

void WarViewTest::StartWar(int32_t patternId, const std::vector<WarSide>& sides, WarViewOptions options) {
    // A fixed seed keeps the scenery the same from run to run. Only an absent seed is filled in; a
    // given 0 stays.
    if (!options.scenerySeed) options.scenerySeed = 7;
    RegisterWarViewScreens(h->Services());
    // The options are captured by value, because the scene is created later, when the set-up has
    // reached the client.
    h->Services().scenes[EventCode::SwitchToGameScene] = [options] { return GameScene::create(options); };
    WarManager::Instance()->SetUserId(kViewer);
    stream.Setup(11, patternId, kFramePeriod, warKind);
    stream.RandTable(GenerateRandTable(5, 2000));
    std::vector<WarStreamPower> powers;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        WarStreamPower power;
        power.id = static_cast<int32_t>(i + 1);
        power.kind = sides[i].userId ? 0 : 1;
        power.userId = sides[i].userId;
        power.powerType = sides[i].powerType >= 0 ? sides[i].powerType : sides[i].userId ? 0 : 3;
        power.samsaraId = sides[i].samsaraId;
        power.samsaraLevel = sides[i].samsaraLevel;
        power.samsaraQuality = sides[i].samsaraQuality;
        power.team = sides[i].team;
        power.levelId = 10;
        power.name = (sides[i].userId ? "Player" : "Computer") + std::to_string(i + 1);
        // A computer side gets no heroes here, even though WarSide fills in three by default.
        if (sides[i].userId)
            for (int32_t hero : sides[i].heroes) power.heroes.push_back({hero, {40, 35, 30, 25}});
        powers.push_back(power);
    }
    stream.Powers(powers);
    stream.Start();
    Send();
    ASSERT_TRUE(h->RunUntil([&] { return Map() != nullptr; })) << "the war scene did not open";
    // The ready message goes first.
    if (options.commands) {
        // Read here so that the tests' first NextOrder or NothingSent does not meet it. A view
        // without commands is not asked for one.
        Request ready = h->NextRequest();
        EXPECT_EQ(ready.type, net::ToServer::kWarReady);
    }
}

// The goal is fixed before anything is sent: at frame 10, Ticks(3) waits for frame 13. All ticks
// go out in one piece, so the client may run several between two checks.
void WarViewTest::Ticks(int frames) {
    const int32_t target = War().frameNum + frames;
    for (int i = 0; i < frames; ++i) stream.Tick();
    Send();
    ASSERT_TRUE(h->RunUntil([&] { return WarManager::Instance()->Get() && War().frameNum >= target; }));
    h->Frames(1); // the frame's events reach the screens
}

void WarViewTest::Relay(int32_t powerId, const std::vector<int32_t>& values) {
    stream.Order(powerId, values);
    Send();
}

WarObject& WarViewTest::War() { return *WarManager::Instance()->Get(); }

// Null while another scene is on screen. Map passes that on, which lets StartWar poll it until the
// war scene opens.
GameScene* WarViewTest::Scene() const { return dynamic_cast<GameScene*>(h->Current()); }

BackgroundScene* WarViewTest::Map() const { return Scene() ? Scene()->GetMap() : nullptr; }

// The result holds only for the present position of the map, so it is worked out after the view
// has moved, as FocusAndTap does.
engine::Vec2 WarViewTest::ScreenOf(int x, int y) const {
    auto [px, py] = WarObject::GetXYB(x, y);
    return Map()->GetMapRoot()->convertToWorldSpace({px, py});
}

void WarViewTest::TapCell(int x, int y) {
    h->driver.tapAt(ScreenOf(x, y));
    h->Frames(1);
}

void WarViewTest::FocusAndTap(XY cell) {
    auto [mx, my] = WarObject::GetXYB(cell.x, cell.y);
    Map()->FocusingView(mx, my);
    TapCell(cell.x, cell.y);
}

// A route of -1 means that the time ran out without a request. Requests of every type count, not
// just orders.
bool WarViewTest::NothingSent(float seconds) {
    Request r = h->NextRequest(seconds);
    EXPECT_EQ(r.route, -1) << "request " << r.type << " was sent";
    return r.route == -1;
}

std::vector<int32_t> WarViewTest::NextOrder(float seconds) {
    const Request r = h->NextRequest(seconds);
    return r.route < 0 ? std::vector<int32_t>() : SentOrderValues(r);
}

std::vector<int32_t> WarViewTest::CitiesOf(const WarPower* power) {
    std::vector<int32_t> ids;
    for (const auto& [id, city] : War().Cities())
        if (city.power == power) ids.push_back(id);
    return ids;
}

// If each joining cell is a city, it records a failure and returns the city's own cell.
XY WarViewTest::RoadBeside(const WarCity& city) {
    XYList joins;
    War().GetLineJoinLine(city.x, city.y, joins);
    for (const XY& cell : joins)
        if (!War().IsCity(cell.x, cell.y)) return cell;
    ADD_FAILURE() << "city " << city.id << " has no plain road beside it";
    return {city.x, city.y};
}

void WarViewTest::Screenshot(const std::string& name) {
    const std::string folder = std::string(MARCHFOLD_TEST_OUTPUT_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(h->driver.screenshot(folder + "/" + name + ".png"));
}

// A breadth-first search in which the list is both the queue and the record of cells already seen.
// Cities are not added, so no path leads through one, though the start may be a city.
std::vector<XY> WarViewTest::RoadsFrom(XY from, std::size_t count) {
    std::vector<XY> found{from};
    for (std::size_t at = 0; at < found.size() && found.size() <= count; ++at) {
        XYList joins;
        War().GetLineJoinLine(found[at].x, found[at].y, joins);
        for (const XY& next : joins)
            if (!War().IsCity(next.x, next.y) && std::find(found.begin(), found.end(), next) == found.end())
                found.push_back(next);
    }
    // The start goes first, then the surplus, as the last step can add several cells. For a count
    // of 4, a start with three joins gives 4 cells, the next step may make it 6, and 5 without the
    // start are cut to 4.
    found.erase(found.begin());
    if (found.size() > count) found.resize(count);
    return found;
}

std::vector<int32_t> WarViewTest::HeroesIn(int32_t unitId) {
    std::vector<int32_t> ids;
    for (const auto& [id, hero] : War().heroes)
        if (hero.unit == unitId) ids.push_back(id);
    return ids;
}

std::vector<int32_t> WarViewTest::ArmiesOf(const WarPower* power) {
    std::vector<int32_t> ids;
    for (const auto& [id, army] : War().Armies())
        if (army.power == power) ids.push_back(id);
    return ids;
}

// Sends only the first hero found in the city, and fails the test if there is none.
void WarViewTest::SendArmy(int32_t powerId, const WarCity& from, XY target, int32_t moveMode, bool soldiers) {
    const std::vector<int32_t> heroes = HeroesIn(from.id);
    ASSERT_FALSE(heroes.empty()) << "city " << from.id << " has no hero to send";
    std::vector<int32_t> order{120, from.id, target.x, target.y, moveMode, 1, heroes.front()};
    // The 4 counts the numbers after it, two pairs of soldier id and amount, and not the pairs.
    // Without soldiers the count is 0 and nothing follows.
    if (soldiers) order.insert(order.end(), {4, kLevies, 100, kVeterans, 100});
    else order.push_back(0);
    Relay(powerId, order);
}

WarCity& WarViewTest::CapitalOf(int32_t powerId) {
    const std::vector<int32_t> ids = CitiesOf(War().GetPower(powerId));
    EXPECT_FALSE(ids.empty()) << "power " << powerId << " has no city";
    return *War().GetCity(ids.empty() ? 0 : ids.front());
}
