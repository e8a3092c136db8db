// An army sent out through the dispatch dialogs, end to end through the
// reference server program: the client signs in, joins a room of another
// player and opens the war map; the player taps the own city, chooses heroes
// and supplies in the dialogs and taps a road cell twice. The other player
// reads the relayed order with its exact make-up; on the client's map the
// army appears and marches.
#include <gtest/gtest.h>

#include <algorithm>

#include "ServerWarFixture.h"
#include "account/UserManager.h"
#include "engine/list_view.h"
#include "net/MessageNumber.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"
#include "war_view/BackgroundScene.h"
#include "war_view/MapLayouts.h"
#include "war_view/UiScene_CityOutArmy0.h"
#include "war_view/WarDialogs.h"

namespace {

namespace C = net::ToClient;
namespace S = net::ToServer;

constexpr int32_t kDuel = 1;

class DispatchServerTest : public ServerWarTest {
protected:
    bool TapIn(CommonBasisScene* screen, const std::string& path) {
        return screen && driver.tap(screen->GetRootNode()->findByPath(path));
    }
};

TEST_F(DispatchServerTest, TheOtherPlayerReceivesTheExactMakeUpAndTheArmyMarchesOnTheMap) {
    StartServerAndClient(100);
    SignIn("dispatcher");

    // The other player opens a duel room; the client joins it and is ready.
    ASSERT_NE(SignInOther("watcher"), 0);
    other.SendWrapped(1, *mftest::Request(S::kCreateRoom, {kDuel}));
    const int32_t room = mftest::EnteredRoom(other);
    ASSERT_NE(room, 0);
    SendRoom(RoomRequest::JoinRoom(room));
    SendRoom(RoomRequest::Ready());
    ASSERT_TRUE(OtherSeesReady(UserManager::Instance()->GetOwnUserId()));
    ASSERT_TRUE(mftest::StartRoomWar(other));
    ASSERT_TRUE(Until([&] { return Map() != nullptr; }, 10)) << "the war scene did not open";
    other.SendWrapped(2, *mftest::Request(S::kWarReady));
    WarObject* war = WarManager::Instance()->Get();
    ASSERT_NE(war, nullptr);
    ASSERT_TRUE(Until([&] { return war->frameNum > 2; }, 10)) << "the war does not run";

    // The player taps the own city and sends two heroes with all its money.
    WarCity* city = nullptr;
    for (const auto& [id, c] : war->Cities())
        if (c.power == war->ownPower && c.founded == 0) {
            city = war->GetCity(id);
            break;
        }
    ASSERT_NE(city, nullptr);
    const int32_t cityId = city->id;
    ASSERT_GE(city->GetHeroNum(), 2) << "the player's power brings no heroes";
    FocusAndTap({city->x, city->y});
    ASSERT_TRUE(driver.tap("**/Panel_cityCommand/Button_3"));
    driver.frames(1);
    CommonBasisScene* dispatch = Map()->GetSon();
    ASSERT_NE(dynamic_cast<UiScene_CityOutArmy0*>(dispatch), nullptr);
    auto* heroList = engine::FindAs<engine::ListView>(dispatch->GetRootNode(), "Panel_win/Panel_hero/ListView_hero");
    ASSERT_NE(heroList, nullptr);
    ASSERT_GE(heroList->getItemCount(), 2u);
    const int32_t first = heroList->getItem(0)->getTag();
    const int32_t second = heroList->getItem(1)->getTag();
    ASSERT_TRUE(driver.tap(heroList->getItem(1)));
    ASSERT_TRUE(driver.tap(heroList->getItem(0)));
    ASSERT_TRUE(TapIn(dispatch, "Panel_win/Button_next"));
    CommonBasisScene* resources = dispatch->GetSon();
    ASSERT_NE(resources, nullptr);
    ASSERT_TRUE(TapIn(resources, "Panel_win/Panel_money/Button_money0"));
    ASSERT_TRUE(TapIn(resources, "Panel_win/Button_next"));
    driver.frames(1);
    ASSERT_TRUE(Map()->IsSon());
    ASSERT_EQ(Map()->GetSon()->GetOpenCode(), WarDialogs::ArmyMove);

    // Two taps on a road cell beside the city send the departure.
    XYList roads;
    war->GetLineJoinLine(city->x, city->y, roads);
    auto road = std::find_if(roads.begin(), roads.end(), [&](const XY& cell) { return !war->IsCity(cell.x, cell.y); });
    ASSERT_NE(road, roads.end());
    const int32_t gold = city->Amount(0);
    other.ReadAvailable();  // what came before the order
    FocusAndTap(*road);
    FocusAndTap(*road);
    const std::vector<int32_t> order = {120, cityId, road->x, road->y, 0, 2, first, second, 6, 0, 100, 10, 100, 11, 100};

    // The other player receives it with the client's power and every value.
    auto relayed = other.WaitFor(C::kWarOrder, 10000);
    ASSERT_TRUE(relayed);
    Sm_r body = mftest::BodyOf(*relayed);
    EXPECT_EQ(body.ReadBuff32(), war->ownPower->id);
    const int32_t count = body.ReadBuff32();
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count; ++i) values.push_back(body.ReadBuff32());
    EXPECT_FALSE(body.EndIsErr());
    EXPECT_EQ(values, order);

    // The client's war sends the army out of the city with its heroes and
    // the money, and its map shows it marching.
    const WarArmy* army = nullptr;
    ArmyLayout* shown = nullptr;
    ASSERT_TRUE(Until([&] {
        for (const auto& [id, a] : war->Armies())
            if (a.power == war->ownPower) army = &a;
        return army && (shown = Map()->GetArmyLayout(army->id)) != nullptr;
    }, 10));
    EXPECT_EQ(army->heroes, (WarIdSet{{first, 0}, {second, 0}}));
    EXPECT_EQ(army->Amount(0), gold);
    EXPECT_FALSE(city->IsHero(first));
    ASSERT_NE(shown->widget, nullptr);
    EXPECT_TRUE(shown->widget->isVisible());
    const engine::Vec2 start = shown->widget->getPosition();
    EXPECT_TRUE(Until([&] {
        const engine::Vec2 now = shown->widget->getPosition();
        return now.x != start.x || now.y != start.y;
    }, 10)) << "the army does not march on the map";
    Screenshot("dispatched_army_on_the_map");
}

}  // namespace
