// Heroes and powers: attributes, soldier maximum, experience, rest, samsara
// effects and production timers, flags and totals.
#include "WarFixture.h"

#include "data/XmlManager.h"

namespace {

using HeroPowerTest = WarTest;

// Returns the table's own record rather than a copy, which suits p1->samsara because that field
// holds a pointer.
const xmlSamsaraSkill* Skill(int id) { return XmlManager::Instance()->GetxmlSamsaraSkill(id); }

// The baseline timers are read before a skill is set, so the later values show the skill alone.
// Two counted heroes times value4 5000 x 0.0001 give a bonus of 1.0, and the expected timers are
// the base divided by one plus that bonus: 200 / 2 = 100 and 150 / 2 = 75.
TEST_F(HeroPowerTest, ProductionTimersFollowSkillSix) {
    WarCity& city = MakeCity(4, 4, 0, 1);
    EXPECT_EQ(p1->GetBuildingProduceTimer(), 200);
    EXPECT_EQ(p1->GetRecruitProduceTimer(), 150);
    p1->samsara = Skill(6);  // value4 5000
    MakeHero(103, 1, city.id);
    MakeHero(103, 1, city.id);
    MakeHero(101, 1, city.id);  // type 0: not counted
    EXPECT_EQ(p1->GetSamsaraWork6_c(), 2);
    EXPECT_EQ(p1->GetSamsaraWork6_1(), 1.0f);
    EXPECT_EQ(p1->GetBuildingProduceTimer(), 100);
    EXPECT_EQ(p1->GetRecruitProduceTimer(), 75);
}

TEST_F(HeroPowerTest, AttributesGrowWithLevelAndHalveWhileResting) {
    WarHero& hero = MakeHero(101, 1, 0, {50, 40, 30, 20});  // growth 3, 2, 0, 0
    hero.level = 10;
    // Level 10 times growth 3 on a base of 50 gives 80; the second attribute gets 40 + 10 x 2 =
    // 60.
    EXPECT_EQ(hero.GetAttribute0(0), 80);
    EXPECT_EQ(hero.GetAttribute1(0), 60);
    hero.SetWorkType(WarHero::WT_Rest);
    EXPECT_EQ(hero.GetAttribute0(0), 40);
    // Argument 1 asks for the value without the resting penalty, so the same resting hero reads 80
    // here and 40 with argument 0.
    EXPECT_EQ(hero.GetAttribute0(1), 80);
    EXPECT_EQ(hero.GetAttribute3(0), 10);
    // Skill 8 with value4 set adds the level to a fighter's first two attributes.
    p1->samsara = Skill(8);
    // 80 plus level 10 gives 90. The third attribute below stays at its base 30, since it has no
    // growth and lies outside the skill's first two.
    EXPECT_EQ(hero.GetAttribute0(1), 90);
    EXPECT_EQ(hero.GetAttribute2(1), 30);
}

TEST_F(HeroPowerTest, SoldierMaximum) {
    struct Case {
        int32_t xmlId;
        std::vector<int16_t> attributes;
        int32_t level;
        int32_t skill;
        bool resting;
        int32_t most;
    };
    // The expected maximum is 20 x first attribute + 7 x second + 1000, here 200 + 140 + 1000 =
    // 1340. In the second row level 2 first lifts the attributes to 16 and 24, and the level row
    // carries 200 more. With the skill, 1340 x (1 - 0.6) = 536.
    const Case cases[] = {
        {105, {10, 20, 0, 0}, 0, 0, false, 1340},
        {101, {10, 20, 0, 0}, 2, 0, false, 20 * 16 + 7 * 24 + 200 + 1000},
        // Skill 1: hero 105 (quality 0, type 0) scores -2, so value5 3000 gives -0.6.
        {105, {10, 20, 0, 0}, 0, 1, false, 536},
        // Resting does not halve the maximum.
        {105, {10, 20, 0, 0}, 0, 0, true, 1340},
    };
    for (const Case& c : cases) {
        // Both containers are emptied together, because the power lists its heroes by id and would
        // otherwise keep ids of heroes that are gone.
        war->heroes.clear();
        p1->heroIds.clear();
        p1->samsara = c.skill ? Skill(c.skill) : nullptr;
        WarHero& hero = MakeHero(c.xmlId, 1, 0, c.attributes);
        hero.level = c.level;
        if (c.resting) hero.SetWorkType(WarHero::WT_Rest);
        EXPECT_EQ(hero.GetSoldierMax(), c.most);
    }
}

// The first three levels cost 1000, 1100 and 1200, and each cost is taken out of exp when the
// level is gained, so exp holds only progress toward the next one.
TEST_F(HeroPowerTest, ExperienceRaisesLevelsUpToTwentyEight) {
    WarHero& hero = MakeHero(101, 1, 0);
    hero.AddExp(999);
    EXPECT_EQ(hero.level, 0);
    hero.AddExp(1);
    EXPECT_EQ(hero.level, 1);
    EXPECT_EQ(hero.exp, 0);
    hero.AddExp(1100 + 1200 + 50);  // two levels at once
    EXPECT_EQ(hero.level, 3);
    EXPECT_EQ(hero.exp, 50);
    hero.AddExp(100000000);
    EXPECT_EQ(hero.level, 28);
    // Whatever remains at the cap is stored rather than spelled out; the point is that a further
    // gain changes neither level nor exp.
    int32_t exp = hero.exp;
    hero.AddExp(5000);
    EXPECT_EQ(hero.level, 28);
    EXPECT_EQ(hero.exp, exp);
    // Skill 8 multiplies gains by value3 x 0.0001 (1.5).
    WarHero& scholar = MakeHero(102, 1, 0);
    p1->samsara = Skill(8);
    scholar.AddExp(700);
    EXPECT_EQ(scholar.level, 1);
    EXPECT_EQ(scholar.exp, 50);  // 1050 gained, 1000 spent on level 1
}

TEST_F(HeroPowerTest, RestCannotBeCutShortButCanBeRestarted) {
    WarHero& hero = MakeHero(101, 1, 0);
    hero.SetWorkType(WarHero::WT_Rest);
    EXPECT_EQ(hero.restTimer, 600);
    for (int i = 0; i < 500; ++i) hero.RunFrame(false);
    EXPECT_EQ(hero.restTimer, 100);
    // Asking for normal work during a rest is ignored: the hero stays at rest with 100 frames to
    // go. Asking for rest again is accepted and sets the timer back to the full 600.
    hero.SetWorkType(WarHero::WT_Normal);
    EXPECT_EQ(hero.workType, WarHero::WT_Rest);
    hero.SetWorkType(WarHero::WT_Rest);
    EXPECT_EQ(hero.restTimer, 600);
    // Exactly 600 frames use up the restarted timer, and the hero returns to normal work without
    // another call.
    for (int i = 0; i < 600; ++i) hero.RunFrame(false);
    EXPECT_EQ(hero.workType, WarHero::WT_Normal);
    int32_t text = 0;
    WarRgb colour;
    hero.GetTableWorkType(text, colour);
    EXPECT_EQ(text, 12000);
    EXPECT_EQ(colour, (WarRgb{0, 255, 0}));
    hero.RunFrame(true);
    EXPECT_EQ(hero.exp, 600);
}

// The cut counts bytes, not characters: a Latin name keeps three letters, while a name starting
// with a three-byte UTF-8 character keeps just that one. Shorter and empty names come back whole.
TEST_F(HeroPowerTest, FlagNameIsTheFirstThreeBytes) {
    struct Case {
        std::string name, flag;
    };
    const Case cases[] = {{"Ann", "Ann"}, {"Bartholomew", "Bar"}, {"Al", "Al"}, {"\xe7\x8e\x8b", "\xe7\x8e\x8b"},
                          {"\xe7\x8e\x8b\xe5\xa4\xa7", "\xe7\x8e\x8b"}, {"", ""}};
    for (const Case& c : cases) {
        p1->name = c.name;
        EXPECT_EQ(p1->GetPowerFalgName(), c.flag);
    }
}

TEST_F(HeroPowerTest, SamsaraEffectsByCaseAndSign) {
    EXPECT_EQ(p1->GetSamsaraWork2(1, 1), 0.0f);  // no skill
    const xmlSamsaraSkill two = {2, "", 1000, 0, 0, ""};
    p1->samsara = &two;
    p1->samsaraLevel = 5000;  // G = 1.5
    struct Case {
        int32_t a, b;
        float value;
    };
    // A pair of ones gives the bonus, scaled by G; a zero on either side gives the penalty, which
    // G does not scale; other pairs give 0. The products are written out as float arithmetic
    // because EXPECT_EQ compares exactly.
    const Case cases[] = {{1, 1, 1000 * 0.0001f * 1.5f}, {1, 0, 1000 * -0.0001f}, {1, 5, 0.0f},
                          {0, 7, 1000 * -0.0001f},      {3, 0, 1000 * -0.0001f},  {3, 3, 0.0f}};
    for (const Case& c : cases) EXPECT_EQ(p1->GetSamsaraWork2(c.a, c.b), c.value) << c.a << "," << c.b;
    const xmlSamsaraSkill four = {4, "", 2000, 3000, 0, ""};
    p1->samsara = &four;
    EXPECT_EQ(p1->GetSamsaraWork4_1(1), 3000 * 0.0001f * 1.5f);
    EXPECT_EQ(p1->GetSamsaraWork4_1(0), 3000 * -0.0001f);
    // Skill 4 is still set, so an effect belonging to another skill yields 0.
    EXPECT_EQ(p1->GetSamsaraWork3_1(0), 0.0f);
}

TEST_F(HeroPowerTest, CityAndSoldierTotals) {
    WarCity& a = MakeCity(4, 4, 0, 1, {{100, 10}});
    WarCity& b = MakeCity(8, 4, 1, 1, {{99, 5}, {0, 999}});
    MakeFounded(12, 4, 1, {{100, 1}});
    MakeCity(16, 4, 0, 2, {{100, 1000}});
    war->AddArmy(p1, 2, 2, {}, {{100, 7}});
    std::vector<int32_t> list;
    EXPECT_EQ(p1->GetCityTotal(list), 2);
    EXPECT_EQ(list, (std::vector<int32_t>{a.id, b.id}));
    // 10 + 5 from the two cities, 1 from the founded camp and 7 from the army make 23. The 999 of
    // kind 0 and the other power's 1000 are left out. The camp counts for soldiers here although
    // the city total above skips it.
    EXPECT_EQ(p1->GetMoneySoldierTotal(), 23);
}

}  // namespace
