// Whole frames of a small war: an army marches on an enemy city, stops before
// it, founds a camp, the battlefield opens and is fought to the end, frame by
// frame. No hero is ever in two places, and two runs from the same start post
// the same records.
//
// The heroes of a captured city move to the nearest other map city of their
// team; with none left they are lost, as the defender's hero is here.
#include "WarFixture.h"

#include "war/WarRecords.h"

namespace {

class ScenarioTest : public WarTest {
protected:
    void Frame() { war->RunFrame(); }

    // No hero is listed by two units or stands on a point while listed; a hero
    // is in no place only once his city fell with no other city of his team.
    void ExpectEveryHeroInOnePlace() {
        std::map<int32_t, int> places = HeroListings();
        for (const auto& [key, id] : war->BattlefieldIndex())
            for (const auto& group : war->battlefields.at(id).groups)
                for (const auto& point : group.points)
                    if (point.heroId > 0) places[point.heroId] += 1;
        for (const auto& [heroId, hero] : war->heroes)
            ASSERT_LE(places[heroId], 1) << "hero " << heroId << " on frame " << war->frameNum;
    }

    // Runs the march and the battle; returns every record posted.
    WarRecordList Play() {
        SetRand({0, 17, 3, 99, 42, 8, 65, 23, 77, 5, 31, 54, 12, 88, 46, 2, 70, 39, 91, 14});
        WarCity& home = MakeCity(3, 4, 0, 1, {{0, 20000}, {99, 9000}, {100, 9000}});
        WarCity& foe = MakeCity(3, 14, 1, 2, {{0, 5000}, {100, 2500}});
        war->CreateLine(3, 4, 3, 14);
        const WarHero& leader = MakeHero(101, 1, home.id);
        MakeHero(102, 1, home.id);
        MakeHero(105, 2, foe.id);
        homeId = home.id;
        foeId = foe.id;
        WarRecordList records = DrainRecords();
        war->RunFrame_CityOutArmy({120, home.id, 3, 14, 0, 1, leader.id, 4, 99, 80, 100, 80}, p1);
        for (int frame = 0; frame < 3000 && !ended; ++frame) {
            Frame();
            ExpectEveryHeroInOnePlace();
            WarRecordList more = DrainRecords();
            ended = !RecordsOf(more, war::kBusBattle, war::BR_BattlefieldEnd).empty();
            records.insert(records.end(), more.begin(), more.end());
        }
        return records;
    }

    int32_t homeId = 0;
    int32_t foeId = 0;
    bool ended = false;
};

TEST_F(ScenarioTest, AMarchEndsInACapture) {
    WarRecordList records = Play();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(RecordsOf(records, war::kBusFrameEvent, war::FE_ArmyWait).empty());
    ASSERT_EQ(RecordsOf(records, war::kBusFrameEvent, war::FE_CitySAdd).size(), 1u);
    ASSERT_EQ(RecordsOf(records, war::kBusFrameEvent, war::FE_BattlefieldAdd).size(), 1u);
    EXPECT_FALSE(RecordsOf(records, war::kBusBattle, war::BR_PointHeroAttack).empty());
    const WarCity* foe = war->GetCity(foeId);
    ASSERT_NE(foe, nullptr);
    EXPECT_EQ(foe->power, p1);  // captured
    EXPECT_TRUE(war->Armies().empty());
    EXPECT_TRUE(war->BattlefieldIndex().empty());
    EXPECT_GT(p2->soldiersLost, 0);
    // Every hero of power 1 is in a unit; power 2's only hero was lost with its city.
    for (const auto& [heroId, hero] : war->heroes) {
        const WarUnitBasis* unit = war->GetUnitBasis(hero.unit);
        EXPECT_EQ(unit != nullptr && unit->IsHero(heroId), hero.power == p1) << heroId;
    }
}

TEST_F(ScenarioTest, TheSameStartGivesTheSameWar) {
    WarRecordList first = Play();
    const int32_t frames = war->frameNum;
    TearDown();
    SetUp();
    ended = false;
    WarRecordList second = Play();
    EXPECT_EQ(war->frameNum, frames);
    EXPECT_EQ(first, second);
}

}  // namespace
