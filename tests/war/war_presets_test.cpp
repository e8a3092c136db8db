// The war presets built from the pattern table.
#include <gtest/gtest.h>

#include "WarFixture.h"
#include "data/XmlManager.h"
#include "war/CommonGame.h"

namespace {

// Each test gets a fresh CommonGame, but the tables it is built from live in the process-wide
// XmlManager, so they are loaded before Init reads them and reset after every test.
class PresetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadWarFixtureData();
        game.Init(*XmlManager::Instance());
    }
    void TearDown() override { XmlManager::Instance()->Reset(); }

    CommonGame game;
};

TEST_F(PresetsTest, SlotsOfBothTeamsAndTheNeutralFlag) {
    BattlefieldInfo* info = game.InitBattlefield(1);
    EXPECT_EQ(game.GetBattlefield(), info);
    ASSERT_NE(info->pattern, nullptr);
    std::map<int32_t, std::vector<const PowerResource*>> slots;
    // The slots are grouped by team number, with key 2 holding the neutral flag. The size checks
    // are assertions because the lines after them index into the vectors.
    info->GetPowerR(slots);
    ASSERT_EQ(slots[0].size(), 2u);
    ASSERT_EQ(slots[1].size(), 2u);
    ASSERT_EQ(slots[2].size(), 1u);
    EXPECT_EQ(slots[0][1]->flagIcon, "flagIcon1.png");
    EXPECT_EQ(slots[0][1]->startGroup, 0);
    EXPECT_EQ(slots[0][1]->ordinal, 1);
    EXPECT_EQ(slots[1][0]->flagAnimation, "animation/flag4.csb");
    EXPECT_EQ(slots[1][1]->startGroup, 1);
    EXPECT_EQ(slots[1][1]->ordinal, 1);
    EXPECT_EQ(slots[2][0]->flagIcon, "flagIcon10.png");
    // The densities are floats widened to double. 0.08f widened is not equal to the double 0.08,
    // so the expected value takes the same path.
    EXPECT_EQ(info->groundMarkDensity, static_cast<double>(0.08f));
    EXPECT_EQ(info->decorationDensity, static_cast<double>(0.45f));
    EXPECT_EQ(info->neutralHeroes[0], (std::vector<int32_t>{1000, 1002, 1001, 1003, 1004}));
    EXPECT_EQ(info->neutralResources[1], (std::map<int32_t, int32_t>{{0, 5000}, {100, 8000}}));
    std::vector<int32_t> special;
    info->GetCityM(special);
    EXPECT_EQ(special, (std::vector<int32_t>{10, 11}));
}

TEST_F(PresetsTest, APatternWithoutTeamZeroSlots) {
    BattlefieldInfo* info = game.InitBattlefield(2);
    std::map<int32_t, std::vector<const PowerResource*>> slots;
    info->GetPowerR(slots);
    // Indexing the map creates a missing key, so this holds whether team 0 is absent or present
    // with no slots.
    EXPECT_TRUE(slots[0].empty());
    ASSERT_EQ(slots[1].size(), 1u);
    EXPECT_EQ(slots[1][0]->flagIcon, "flagIcon4.png");
    EXPECT_EQ(slots[2].size(), 1u);
}

TEST_F(PresetsTest, DirectionTable) {
    EXPECT_EQ(game.GetBo(1), 4);
    EXPECT_EQ(game.GetBo(2), 1);
    EXPECT_EQ(game.GetBo(4), 3);
    EXPECT_EQ(game.GetBo(8), 2);
    // The four directions are single bits, 1, 2, 4 and 8. The value 3 combines two of them, so it
    // has no match and gives 0, yet the key is present in the table afterwards.
    EXPECT_EQ(game.GetBo(3), 0);
    EXPECT_EQ(game.directions.count(3), 1u);
}

TEST_F(PresetsTest, AnUnknownPatternGetsAnEmptyEntry) {
    BattlefieldInfo* info = game.InitBattlefield(99);
    EXPECT_EQ(info->pattern, nullptr);
    std::vector<int32_t> special;
    // With a null pattern the call must still work and leave the list empty.
    info->GetCityM(special);
    EXPECT_TRUE(special.empty());
}

TEST_F(PresetsTest, AWarFindsItsPatternWithoutChangingTheCurrentOne) {
    game.InitBattlefield(2);
    EXPECT_EQ(&game.Find(1), &game.infos.at(1));
    // Find must not add an entry for an unknown number, unlike InitBattlefield. The count is taken
    // before the lookup so that growth would show, and the current pattern must still be 2 at the
    // end.
    const size_t patterns = game.infos.size();
    const BattlefieldInfo& unknown = game.Find(99);
    EXPECT_EQ(unknown.pattern, nullptr);
    EXPECT_TRUE(unknown.powerResources.empty());
    EXPECT_EQ(game.infos.size(), patterns);
    EXPECT_EQ(game.currentPattern, 2);
}

}  // namespace
