// Hero attributes outside a war: base values changed by the class treasure
// the hero carries, in single precision.
#include <array>

#include "AccountFixture.h"
#include "data/XmlManager.h"

namespace {

// Checks what GetAttribute, GetEfficiency and GetTreasureWork return for a single hero. Equip
// turns a table row into a logged-in player, a hero, a treasure and its class treasure, linked by
// ids and pointers, and the tests then call the hero's own methods. GetAttribute answers with 11
// shorts: four final attributes, four bonuses, then the kind, the factor in percent and the
// amount. A test that needs several heroes runs SetUp again between them.
constexpr int kHero = 1;
constexpr int kClassTreasure = 50;
constexpr int kSkill = 9;

struct AttributeCase {
    const char* name;
    std::array<int, 4> base;
    // Index of the hero's own attribute, 0 to 3. Several kinds give that entry the full bonus and
    // the others half: kind 12 with type 0 yields (100 - 30) * 0.5 * 0.8 = 28 for entry 0, but
    // (100 - 20) * 0.5 * 0.8 / 2 = 16 for entry 1.
    int type;
    int quality;
    // Counted grades 0 to 3 give a factor of 40, 50, 80 and 100 percent, and 4 gives 0. A stored 2
    // with ownCreator set thus reaches 100, while a stored 3 drops to 0, where kind 15 still takes
    // its losses.
    int grade;       // stored grade of the class treasure
    bool ownCreator; // the hero's owner created it (grade counts one higher)
    int kind;
    // Ten-thousandths for kinds that take a share, so 5000 is one half, but plain points for kinds
    // such as 1, 17 and 20: kind 1 with 25 at 40 percent adds 10.
    int amount;
    // Fractions are cut off, so single precision shows: kind 5 on a base of 20 is 80 * 0.3 * 0.5 =
    // 12 on paper, yet 11 is expected.
    std::array<int, 4> bonus;
    // Base plus bonus, but not below 0: in the first kind 15 row 20 - 23 ends at 0 while the bonus
    // entry still reports -23.
    std::array<int, 4> attribute;
    int factorPercent;
};

class HeroAttributeTest : public AccountTest {
protected:
    // The player owns one hero carrying one treasure of the given class treasure.
    UserHero& Equip(const AttributeCase& c) {
        LoadHeroes({{kHero, c.type, c.quality, {c.base[0], c.base[1], c.base[2], c.base[3]}, 10}});
        LoadTreasureSkill(kSkill, c.kind, c.amount);
        UserObject& user = Login();
        ClassTreasureObject& ct = Manager().classTreasures[kClassTreasure];
        ct.id = kClassTreasure;
        ct.skillId = kSkill;
        // The skill has to be loaded before this lookup, just as the hero data has to be there
        // before AddHero links to it.
        ct.skill = XmlManager::Instance()->GetxmlTreasureSkill(kSkill);
        ct.grade = c.grade;
        ct.creator = c.ownCreator ? kPlayer : kPlayer + 1;
        UserHero* hero = user.AddHero(kHero);
        hero->owner = kPlayer;
        UserTreasure* treasure = user.AddTreasure(3);
        treasure->classTreasureId = kClassTreasure;
        treasure->heroId = kHero;
        hero->treasure = treasure;
        return *hero;
    }
};

// clang-format off
const AttributeCase kCases[] = {
  // name                       base              T  Q  grade own   kind amount  bonus                attribute          F%
  {"kind12_all_toward_100",     {30, 20, 10, 40}, 0, 0, 2, false, 12, 5000, {28, 16, 18, 12},    {58, 36, 28, 52},  80},
  {"kind10_swap_with_loss",     {30, 20, 10, 40}, 0, 0, 2, false, 10, 5000, {16, 2, -5, -20},    {46, 22, 5, 20},   80},
  {"kind15_single_precision",   {30, 20, 10, 40}, 1, 0, 1, false, 15, 2000, {-10, -23, 0, 0},    {20, 0, 10, 40},   50},
  {"kind8_sum_90_applies",      {10, 10, 40, 50}, 0, 0, 1, false, 8,  3000, {0, 0, 4, 3},        {10, 10, 44, 53},  50},
  {"kind8_sum_91_none",         {10, 10, 41, 50}, 0, 0, 1, false, 8,  3000, {0, 0, 0, 0},        {10, 10, 41, 50},  50},
  {"kind18_sum_90_none",        {10, 10, 40, 50}, 0, 0, 1, false, 18, 3000, {0, 0, 0, 0},        {10, 10, 40, 50},  50},
  {"kind18_sum_91_applies",     {10, 10, 41, 50}, 0, 0, 1, false, 18, 3000, {0, 0, 8, 7},        {10, 10, 49, 57},  50},
  {"kind18_sum_150_applies",    {10, 10, 75, 75}, 0, 0, 1, false, 18, 3000, {0, 0, 3, 3},        {10, 10, 78, 78},  50},
  {"kind18_sum_151_none",       {10, 10, 75, 76}, 0, 0, 1, false, 18, 3000, {0, 0, 0, 0},        {10, 10, 75, 76},  50},
  {"kind9_typed_pair",          {30, 20, 10, 40}, 1, 0, 2, false, 9,  5000, {14, 32, 0, 0},      {44, 52, 10, 40},  80},
  {"kind11_swap_with_loss",     {30, 20, 10, 40}, 2, 0, 2, false, 11, 5000, {-15, -10, 8, 6},    {15, 10, 18, 46},  80},
  {"kind13_own_with_loss",      {30, 20, 10, 40}, 0, 0, 2, false, 13, 5000, {12, 4, -5, -20},    {42, 24, 5, 20},   80},
  {"kind14_own_with_loss",      {30, 20, 10, 40}, 3, 0, 2, false, 14, 5000, {-15, -10, 2, 16},   {15, 10, 12, 56},  80},
  {"kind16_balance_toward",     {30, 20, 10, 40}, 2, 0, 3, false, 16, 9000, {0, 0, 45, 15},      {30, 20, 55, 55},  100},
  {"kind19_sum_91_applies",     {30, 61, 10, 40}, 0, 0, 1, false, 19, 3000, {10, 5, 0, 0},       {40, 66, 10, 40},  50},
  {"kind19_sum_90_none",        {30, 60, 10, 40}, 0, 0, 1, false, 19, 3000, {0, 0, 0, 0},        {30, 60, 10, 40},  50},
  {"kind17_quality0_none",      {10, 20, 30, 40}, 2, 0, 1, false, 17, 3000, {0, 0, 0, 0},        {10, 20, 30, 40},  50},
  {"kind17_quality3_none",      {10, 20, 30, 40}, 2, 3, 1, false, 17, 3000, {0, 0, 0, 0},        {10, 20, 30, 40},  50},
  {"kind17_quality1_own_type",  {10, 20, 30, 40}, 2, 1, 1, false, 17, 30,   {0, 0, 15, 0},       {10, 20, 45, 40},  50},
  {"kind20_partner_of_type2",   {10, 20, 30, 40}, 2, 0, 1, false, 20, 30,   {0, 0, 0, 15},       {10, 20, 30, 55},  50},
  {"kind1_plain_amount",        {10, 20, 30, 40}, 0, 0, 0, false, 1,  25,   {0, 10, 0, 0},       {10, 30, 30, 40},  40},
  {"kind5_raw_share_11_not_12",          {10, 20, 30, 40}, 0, 0, 1, false, 5,  3000, {0, 11, 0, 0},       {10, 31, 30, 40},  50},
  {"own_creator_grade4_no_bonus", {30, 20, 10, 40}, 0, 0, 3, true, 12, 5000, {0, 0, 0, 0},       {30, 20, 10, 40},  0},
  {"own_creator_grade3_full",   {30, 20, 10, 40}, 0, 0, 2, true, 1,  40,   {0, 40, 0, 0},       {30, 60, 10, 40},  100},
  {"kind15_factor0_spread_only", {31, 20, 10, 40}, 1, 0, 3, true, 15, 2000, {-14, -32, 0, 0},   {17, 0, 10, 40},   0},
  {"unknown_kind_none",         {10, 20, 30, 40}, 0, 0, 1, false, 100, 3000, {0, 0, 0, 0},      {10, 20, 30, 40},  50},
};
// clang-format on

TEST_F(HeroAttributeTest, TableOfKinds) {
    for (const AttributeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp once per test, not per row, so the loop repeats it to give the row its
        // own player and data.
        SetUp();
        const std::vector<short> a = Equip(c).GetAttribute();
        ASSERT_EQ(a.size(), 11u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a[i], c.attribute[i]) << "attribute " << i;
            EXPECT_EQ(a[4 + i], c.bonus[i]) << "bonus " << i;
        }
        EXPECT_EQ(a[8], c.kind);
        EXPECT_EQ(a[9], c.factorPercent);
        EXPECT_EQ(a[10], c.amount);
    }
}

TEST_F(HeroAttributeTest, WithoutTreasureOnlyBaseValues) {
    LoadHeroes({{kHero, 0, 0, {30, 20, 10, 40}, 10}});
    UserHero* hero = Login().AddHero(kHero);
    EXPECT_EQ(hero->GetAttribute(), (std::vector<short>{30, 20, 10, 40, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(HeroAttributeTest, TreasureOfUnknownClassTreasureOnlyBaseValues) {
    UserHero& hero = Equip(kCases[0]);
    // The hero keeps its treasure pointer, but the class treasure is looked up by id on the call,
    // so the bonus of row 0 disappears.
    Manager().classTreasures.clear();
    EXPECT_EQ(hero.GetAttribute(), (std::vector<short>{30, 20, 10, 40, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(HeroAttributeTest, HeroMissingFromDataHasZeroAttributes) {
    UserHero* hero = Login().AddHero(999);
    EXPECT_EQ(hero->hero, nullptr);
    EXPECT_EQ(hero->GetAttribute(), std::vector<short>(11, 0));
}

TEST_F(HeroAttributeTest, EfficiencyIsSquareOfEntry) {
    AttributeCase c = kCases[0];
    c.base = {5, 12, 7, 9};
    // With kind 12 the entry would no longer be 12, and the expected square 12 * 12 = 144 would
    // not hold.
    c.kind = 100; // no attribute bonus
    UserHero& hero = Equip(c);
    EXPECT_EQ(hero.GetEfficiency(1), 144);
    // Entries run from 0 to 10, so 11 is the first index past the end and must give 0.
    EXPECT_EQ(hero.GetEfficiency(11), 0);
}

TEST_F(HeroAttributeTest, TreasureWorkBonusOnlyForKind100) {
    AttributeCase c = kCases[0];
    c.kind = 100;
    c.amount = 250; // 250 * 0.8 * 0.01 = 2
    EXPECT_EQ(Equip(c).GetTreasureWork(), 2);
    SetUp();
    c.kind = 12;
    EXPECT_EQ(Equip(c).GetTreasureWork(), 0);
    SetUp();
    LoadHeroes({{kHero, 0, 0, {1, 1, 1, 1}, 10}});
    EXPECT_EQ(Login().AddHero(kHero)->GetTreasureWork(), 0);
}

} // namespace
