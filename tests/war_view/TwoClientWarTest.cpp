// Two players, one war, through the reference server program: this client
// (the real screens, signed in through the connect and login scenes) and
// another player on a plain connection, allies on one map. The other
// player's army, sent out by its order 120, shows on this client's war map
// and marches there as the war moves it.
#include <gtest/gtest.h>

#include <algorithm>

#include "ServerWarFixture.h"
#include "account/UserManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_w.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"
#include "war_view/BackgroundScene.h"
#include "war_view/MapLayouts.h"

namespace {

constexpr int32_t kTwoAgainstTwo = 3;
constexpr float kFramePeriod = 0.3f;

class TwoClientWarTest : public ServerWarTest {};

TEST_F(TwoClientWarTest, TheOtherPlayersArmyMarchesOnThisClientsMapWhereTheWarHasIt) {
    StartServerAndClient(200);
    SignIn("marshal");
    const int32_t me = UserManager::Instance()->GetOwnUserId();

    // The other player opens a room of two against two, this client joins
    // and is moved to his side; computers take the other side.
    const int32_t otherId = SignInOther("herald");
    ASSERT_NE(otherId, 0);
    other.SendWrapped(1, *mftest::Request(net::ToServer::kCreateRoom, {kTwoAgainstTwo}));
    const int32_t room = mftest::EnteredRoom(other);
    ASSERT_NE(room, 0);
    SendRoom(RoomRequest::JoinRoom(room));
    ASSERT_TRUE(OtherSeesJoined(me)) << "the client did not join the room";
    other.SendWrapped(1, *mftest::Request(net::ToServer::kRoomSlot, {2, 2, 3}));
    other.SendWrapped(1, *mftest::Request(net::ToServer::kRoomSlot, {3, 3, 0}));
    other.SendWrapped(1, *mftest::Request(net::ToServer::kRoomSlot, {4, 3, 0}));
    SendRoom(RoomRequest::Ready());
    ASSERT_TRUE(OtherSeesReady(me)) << "the client is not ready in the room";
    ASSERT_TRUE(mftest::StartRoomWar(other));
    ASSERT_TRUE(Until([&] { return Map() != nullptr; }, 10)) << "the war scene did not open";
    other.SendWrapped(2, *mftest::Request(net::ToServer::kWarReady));
    WarObject& war = *WarManager::Instance()->Get();
    ASSERT_NE(war.ownPower, nullptr);
    EXPECT_EQ(war.ownPower->userId, me);
    WarPower* ally = war.GetPowerU(otherId);
    ASSERT_NE(ally, nullptr);
    ASSERT_TRUE(war.IsPowerFF(ally, war.ownPower)) << "the two players are not on one side";

    // The ally sends a hero out of his first city, ten road cells away.
    ASSERT_TRUE(Until([&] { return war.frameNum >= 2; }, 10)) << "the war does not run";
    std::vector<int32_t> cities;
    ally->GetCityTotal(cities);
    ASSERT_FALSE(cities.empty());
    const WarCity& from = *war.GetCity(cities.front());
    int32_t hero = 0;
    for (const auto& [id, h] : war.heroes)
        if (h.unit == from.id && h.power == ally) hero = id;
    ASSERT_NE(hero, 0);
    XYList reach{{from.x, from.y}};
    for (std::size_t at = 0; at < reach.size() && reach.size() < 11; ++at) {
        XYList joins;
        war.GetLineJoinLine(reach[at].x, reach[at].y, joins);
        for (const XY& cell : joins)
            if (!war.IsCity(cell.x, cell.y) && std::find(reach.begin(), reach.end(), cell) == reach.end())
                reach.push_back(cell);
    }
    const XY target = reach.back();
    Sm_w order(256);
    order.CreateUser(net::ToServer::kWarOrder, 0);
    for (int32_t v : {8, 120, from.id, target.x, target.y, 0, 1, hero, 0}) order.WriteBuff32(v);
    other.SendWrapped(2, order);
    // The server relays it within three of its ticks: counted on the other
    // player's stream, whatever the pace of this client's frames.
    int ticks = 0;
    bool relayed = false;
    while (!relayed && ticks <= 3) {
        const auto frame = other.Read(5000);
        if (!frame) break;
        ticks += mftest::TypeOf(*frame) == net::ToClient::kWarFrame;
        relayed = mftest::TypeOf(*frame) == net::ToClient::kWarOrder;
    }
    EXPECT_TRUE(relayed) << "the order was not relayed within three ticks";

    // This client's war sends the army out, and its map shows it.
    int32_t army = 0;
    ASSERT_TRUE(Until([&] {
        for (const auto& [id, a] : war.Armies())
            if (a.power == ally) army = id;
        return army != 0 && Map()->GetArmyLayout(army) != nullptr;
    }, 10));
    ArmyLayout* layout = Map()->GetArmyLayout(army);
    ASSERT_NE(layout, nullptr);
    auto [mx, my] = WarObject::GetXYB(from.x, from.y);
    Map()->FocusingView(mx, my);

    // Five ticks on end: the army has moved, and within a frame period its
    // widget stands where the war has it, in sight.
    float lastX = war.GetArmy(army)->px, lastY = war.GetArmy(army)->py;
    for (int tick = 0; tick < 5; ++tick) {
        const int32_t frame = war.frameNum;
        ASSERT_TRUE(Until([&] { return war.frameNum > frame; }, 3)) << "tick " << tick;
        driver.frames(1); // the tick's events reach the map
        // Compared once a frame period has passed with no newer tick: a
        // tick that comes meanwhile sends the widget on from where it is.
        float wantX = 0, wantY = 0;
        for (int32_t seen = -1; seen != war.frameNum;) {
            seen = war.frameNum;
            const WarArmy* marching = war.GetArmy(army);
            ASSERT_NE(marching, nullptr) << "tick " << tick;
            wantX = marching->px;
            wantY = marching->py;
            driver.advance(kFramePeriod);
        }
        EXPECT_TRUE(wantX != lastX || wantY != lastY) << "the army stood still at tick " << tick;
        EXPECT_FLOAT_EQ(layout->widget->getPositionX(), wantX) << "tick " << tick;
        EXPECT_FLOAT_EQ(layout->widget->getPositionY(), wantY) << "tick " << tick;
        EXPECT_TRUE(layout->widget->isVisible()) << "tick " << tick;
        lastX = wantX;
        lastY = wantY;
    }
    // A few ticks more on the road, for the picture.
    const int32_t shot = war.frameNum + 6;
    Until([&] { return war.frameNum >= shot; }, 4);
    driver.advance(kFramePeriod);
    if (const WarArmy* marching = war.GetArmy(army)) Map()->FocusingView(marching->px, marching->py);
    driver.frames(1);
    Screenshot("war_two_clients");
}

} // namespace
