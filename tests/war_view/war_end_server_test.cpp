// The end of a war through the reference server program: this client (the
// real screens, signed in through the connect and login scenes) fights a duel
// with another player on a plain connection. The other player leaves (1011):
// this client tells it in a tip and marks him as gone. Then this player
// surrenders: the end screen shows him as having left the war, and its back
// button leads to the world scene.
#include <gtest/gtest.h>

#include "ServerWarFixture.h"
#include "account/AccountScreens.h"
#include "account/UserManager.h"
#include "account/WorldScene.h"
#include "account/WorldScreens.h"
#include "app/TipsDialog.h"
#include "engine/text.h"
#include "net/MessageNumber.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"
#include "war_view/BackgroundScene.h"
#include "war_view/BattleScreens.h"
#include "war_view/UiScene.h"
#include "war_view/UiScene_End.h"
#include "war_view/UiScene_PowerInfo.h"
#include "war_view/WarDialogs.h"
#include "war_view/WarViewScreens.h"

namespace {

constexpr int32_t kDuel = 1;

// With the real world scene, to go back to, and the battle screens.
class WarEndServerTest : public ServerWarTest {
protected:
    void TearDown() override {
        ServerWarTest::TearDown();
        for (int kind : {WarDialogs::Battlefield, WarDialogs::End, WarDialogs::PowerInfo})
            WarDialogs::Register(kind, nullptr);
    }
    void RegisterScreens(MainScene::Services& services) override {
        RegisterAccountScreens(services);
        RegisterWorldScreens(services);
        RegisterWarViewScreens(services);
        RegisterBattleScreens();
    }
    bool InWorld() const override { return dynamic_cast<WorldScene*>(Root()->GetCurrentScene()) != nullptr; }
    // The tips the HUD shows now.
    std::vector<std::pair<std::string, engine::Color3B>> HudTips() {
        std::vector<std::pair<std::string, engine::Color3B>> tips;
        for (const engine::NodePtr& child : Map()->GetHud()->getChildren())
            if (auto* tip = dynamic_cast<TipsDialog*>(child.get()))
                tips.emplace_back(tip->GetText()->getString(), tip->GetText()->getTextColor());
        return tips;
    }
};

TEST_F(WarEndServerTest, TheOtherPlayerLeavesThenThisOneSurrendersAndIsBackInTheWorld) {
    StartServerAndClient(200);
    SignIn("marshal");

    // The other player opens a duel and this client joins it: one on each side.
    const int32_t otherId = SignInOther("herald");
    ASSERT_NE(otherId, 0);
    other.SendWrapped(1, *mftest::Request(net::ToServer::kCreateRoom, {kDuel}));
    const int32_t room = mftest::EnteredRoom(other);
    ASSERT_NE(room, 0);
    SendRoom(RoomRequest::JoinRoom(room));
    SendRoom(RoomRequest::Ready());
    ASSERT_TRUE(OtherSeesReady(UserManager::Instance()->GetOwnUserId())) << "the client is not ready in the room";
    ASSERT_TRUE(mftest::StartRoomWar(other));
    ASSERT_TRUE(Until([&] { return Map() != nullptr; }, 10)) << "the war scene did not open";
    other.SendWrapped(2, *mftest::Request(net::ToServer::kWarReady));
    WarObject& war = *WarManager::Instance()->Get();
    ASSERT_NE(war.ownPower, nullptr);
    WarPower* rival = war.GetPowerU(otherId);
    ASSERT_NE(rival, nullptr);
    ASSERT_FALSE(war.IsPowerFF(rival, war.ownPower)) << "the two players are on one side";
    ASSERT_TRUE(Until([&] { return war.frameNum >= 2; }, 10)) << "the war does not run";

    // The other player leaves: a tip says so, and he is marked as gone.
    other.SendWrapped(2, *mftest::Request(net::ToServer::kWarLeave));
    const std::string left = rival->name + " has left the war";
    ASSERT_TRUE(Until([&] {
        for (const auto& [text, colour] : HudTips())
            if (text == left) return true;
        return false;
    }, 5)) << "no tip: " << left;
    EXPECT_EQ(rival->state, 3);
    // The HUD's power list marks him from its next tick on, and only him;
    // the power details mark him too.
    auto marks = [&] {
        std::vector<int32_t> marked;
        for (std::size_t i = 0; i < driver.itemCount("**/ListView_powerCity"); ++i) {
            const std::string row = "**/ListView_powerCity[" + std::to_string(i) + "]";
            if (driver.isShown(row + "/Text_surrender")) marked.push_back(driver.find(row)->getTag());
        }
        return marked;
    };
    EXPECT_TRUE(Until([&] { return marks() == std::vector<int32_t>{rival->id}; }, 3))
        << "the HUD does not mark the player who left";
    ASSERT_TRUE(driver.tap("**/Button_powerInfo"));
    driver.frames(1);
    ASSERT_NE(dynamic_cast<UiScene_PowerInfo*>(Map()->GetSon()), nullptr);
    const std::string rivalRow = "**/ListView_powerGroup" + std::to_string(rival->team) + "[0]/";
    EXPECT_EQ(driver.textOf(rivalRow + "Text_userInfo"), rival->name + " (" + std::to_string(otherId) + ")");
    EXPECT_TRUE(driver.isShown(rivalRow + "Text_surrender"));
    const std::string ownRow = "**/ListView_powerGroup" + std::to_string(war.ownPower->team) + "[0]/";
    EXPECT_FALSE(driver.isShown(ownRow + "Text_surrender"));
    Screenshot("war_end_server_power_info");
    ASSERT_TRUE(driver.tap("**/UiScene_PowerInfo/Panel_win/Button_back"));
    driver.frames(1);

    // This player surrenders: the end screen shows him as gone, in red.
    ASSERT_TRUE(driver.tap("**/Button_surrender"));
    driver.frames(1);
    ASSERT_TRUE(driver.tap("**/Panel_win/Button_ok"));
    ASSERT_TRUE(Until([&] { return Map() && dynamic_cast<UiScene_End*>(Map()->GetSon()) != nullptr; }, 5))
        << "no end screen";
    const WarPower* own = war.ownPower;
    EXPECT_EQ(own->state, 3);
    std::string endRow;
    for (std::size_t i = 0; i < driver.itemCount("**/Pane_info/ListView_info"); ++i) {
        const std::string row = "**/Pane_info/ListView_info[" + std::to_string(i) + "]/";
        if (driver.find(row)->getTag() == own->id) endRow = row;
    }
    ASSERT_FALSE(endRow.empty()) << "the player is not listed";
    EXPECT_EQ(driver.textOf(endRow + "Text_master"), own->name);
    EXPECT_EQ(driver.textOf(endRow + "Text_winLost"), "Left the war");
    EXPECT_EQ(driver.textColorOf(endRow + "Text_winLost"), engine::Color3B(255, 0, 0));
    Screenshot("war_end_server_end");

    // Back leaves the war for the world scene.
    ASSERT_TRUE(driver.tap("**/UiScene_End/Panel_win/Button_back"));
    EXPECT_TRUE(Until([&] { return InWorld(); }, 3)) << "the world scene did not come back";
}

} // namespace
