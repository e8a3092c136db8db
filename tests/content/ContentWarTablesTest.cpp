// The war tables are complete and consistent: every id the war rules, the war
// presets and the other tables name is present, and every map pattern can be
// generated.

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "ContentFixture.h"

namespace {

// Ids the war rules and presets use by number.
const int kMoneyKinds[] = {0, 10, 11};     // gold; iron and horses (AI shipments)
const int kSoldierResources[] = {99, 100}; // recruitable soldier kinds
const int kSoldierKinds[] = {100, 101, 200, 201, 202, 203, 300}; // the damage rules
const int kNeutralHeroes[] = {1000, 1001, 1002, 1003, 1004};     // neutral garrisons
const int kSpecialBuildings[] = {10, 11}; // the special-building pairs of a map
const int kMaxHeroLevel = 28;
const int kTopPatternLevel = 80; // the level dialog offers 0 to 80
const int kPoolGroup = 4;        // computer heroes are taken in groups of four
const int kMaxBattlePoints = 8;  // the battle view has eight rows

// Cities a pattern creates of each city kind (a mirrored map builds two halves).
std::map<int, int> CitiesPerKind(const xmlPattern& pattern) {
    // Only the lowest bit of mirrored decides; with it set, a cityCount1 of 3 gives 6 cities of
    // kind 0. Kind 3 has no entry in the result, so a caller that needs it must add it.
    const int halves = pattern.mirrored & 1 ? 2 : 1;
    return {{0, pattern.cityCount1 * halves},
            {1, pattern.cityCount2 * halves},
            {2, pattern.cityCount3 * halves}};
}

} // namespace

TEST_F(ContentTest, CityKindsAreTheFourKindsWithRatesInRange) {
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE("city kind " + std::to_string(kind));
        const xmlCity* city = Data().GetxmlCity(kind);
        ASSERT_NE(city, nullptr);
        EXPECT_FALSE(city->name.empty());
        if (kind <= 2) {
            // A placed city gets base grade + 0..2 battle points.
            EXPECT_GE(city->baseGrade, 1);
            // The largest roll, 2, must still fit the eight rows, so together with the check above
            // the base grade lies from 1 to 6.
            EXPECT_LE(city->baseGrade + 2, kMaxBattlePoints);
        }
        for (int rate :
             {city->recruitRate, city->soldierRate100, city->buildRate0, city->buildRate1}) {
            EXPECT_GT(rate, 0);
            EXPECT_LE(rate, 200);
        }
        // Unlike the rates above, this one may be 0, but only for a kind without hasSoldier99.
        EXPECT_GE(city->soldierRate99, 0);
        if (city->hasSoldier99) {
            EXPECT_GT(city->soldierRate99, 0);
        }
        EXPECT_GE(city->selfRecruit, 0);
    }
}

TEST_F(ContentTest, EveryCityKindHasEnoughNamesForTheLargestMap) {
    // Kinds 0 to 2 start at zero and are raised to the largest count a single pattern asks for;
    // kind 3 is fixed at one name because CitiesPerKind does not report it. Two patterns with 4
    // and 6 cities of a kind need 6 names, not 10, as the maximum is taken and not the sum.
    std::map<int, int> needed = {{0, 0}, {1, 0}, {2, 0}, {3, 1}};
    for (const auto& [id, pattern] : Data().Patterns())
        for (const auto& [kind, count] : CitiesPerKind(pattern))
            needed[kind] = std::max(needed[kind], count);
    for (const auto& [kind, count] : needed) {
        const auto names = Data().CityNames().find(kind);
        // A kind without an entry counts as zero names, so it fails the size check instead of
        // dereferencing end().
        const std::size_t have = names == Data().CityNames().end() ? 0 : names->second.size();
        EXPECT_GE(have, static_cast<std::size_t>(count)) << "city kind " << kind;
    }
    // Two map cities of one war never share a name (camps may).
    std::set<std::string> distinct;
    for (const auto& [kind, names] : Data().CityNames()) {
        for (const xmlCityName& name : names) {
            EXPECT_FALSE(name.name.empty());
            if (kind <= 2) {
                // The set spans kinds 0 to 2 together, so a name used for kind 0 and again for
                // kind 1 fails too.
                EXPECT_TRUE(distinct.insert(name.name).second) << "repeated name " << name.name;
            }
        }
    }
}

TEST_F(ContentTest, WarResourcesHaveTheirCategoriesAndKnownCosts) {
    for (int kind : kMoneyKinds) {
        const xmlWarMoney* money = Data().GetxmlWarMoney(kind);
        // Stops before a null pointer is dereferenced below; the other lookups in this test follow
        // the same pattern.
        ASSERT_NE(money, nullptr) << kind;
        EXPECT_EQ(money->category, 0) << kind;
    }
    for (int kind : kSoldierResources) {
        const xmlWarMoney* soldiers = Data().GetxmlWarMoney(kind);
        ASSERT_NE(soldiers, nullptr) << kind;
        EXPECT_EQ(soldiers->category, 1) << kind;
        EXPECT_FALSE(soldiers->cost.empty()) << kind << " can be recruited for nothing";
    }
    for (const auto& [id, resource] : Data().WarMoneys()) {
        SCOPED_TRACE("resource " + std::to_string(id));
        EXPECT_TRUE(resource.category == 0 || resource.category == 1);
        EXPECT_GT(resource.yield, 0);
        // The keys of cost are resource ids themselves. Each must exist and be of category 0, so a
        // cost listed in resource 100, which is category 1, fails.
        for (const auto& [kind, amount] : resource.cost) {
            const xmlWarMoney* paid = Data().GetxmlWarMoney(kind);
            ASSERT_NE(paid, nullptr) << "cost in unknown resource " << kind;
            EXPECT_EQ(paid->category, 0) << "a cost is paid in money";
        }
        for (const std::string& icon :
             {resource.icon, resource.smallIcon, "money" + std::to_string(id) + ".png"})
            EXPECT_TRUE(HasFrame(icon)) << icon;
    }
}

TEST_F(ContentTest, SoldierKindsAreCountedBySoldierResources) {
    // The numbered kinds are only looked up here; the loop below checks the contents of every
    // loaded kind, including ones not in this list.
    for (int kind : kSoldierKinds)
        EXPECT_NE(Data().GetXmlSoldier(kind), nullptr) << kind;
    for (const auto& [id, soldier] : Data().Soldiers()) {
        SCOPED_TRACE("soldier " + std::to_string(id));
        // Links a soldier kind to the resource that counts it, which must be of category 1;
        // several kinds may share one resource.
        const xmlWarMoney* resource = Data().GetxmlWarMoney(soldier.resource);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->category, 1);
        EXPECT_FALSE(soldier.animation.empty());
        EXPECT_FALSE(soldier.hitAnimation.empty());
        EXPECT_GT(soldier.resupplyRate, 0);
        EXPECT_LT(soldier.resupplyRate, 100);
        EXPECT_TRUE(HasFrame("soldier" + std::to_string(id) + ".png"));
    }
}

TEST_F(ContentTest, BuildingsProduceKnownResourcesAndOnlySpecialsGiveSpecialities) {
    ASSERT_NE(Data().GetXmlBuilding(0), nullptr);
    EXPECT_EQ(Data().GetXmlBuilding(0)->product, 0) << "every city's first building pays gold";
    for (int kind : kSpecialBuildings) {
        const xmlBuilding* special = Data().GetXmlBuilding(kind);
        ASSERT_NE(special, nullptr) << kind;
        // Products above 9 mark a speciality. The loop below holds the other side of that border:
        // a building outside kSpecialBuildings must have a product of 9 or less.
        EXPECT_GT(special->product, 9) << kind;
    }
    for (const auto& [id, building] : Data().Buildings()) {
        SCOPED_TRACE("building " + std::to_string(id));
        ASSERT_NE(Data().GetxmlWarMoney(building.product), nullptr);
        const bool special = std::find(std::begin(kSpecialBuildings), std::end(kSpecialBuildings),
                                       id) != std::end(kSpecialBuildings);
        if (!special) {
            EXPECT_LE(building.product, 9) << "an ordinary building would become a speciality";
        }
        ASSERT_EQ(building.cost.size(), 1u);
        EXPECT_GT(building.cost.at(0), 0);
        EXPECT_TRUE(HasFrame(building.icon)) << building.icon;
    }
}

TEST_F(ContentTest, HeroLevelTableCoversEveryLevelBelowTheCap) {
    // The size is asserted first because the loop indexes levels 0 to 27 directly; records beyond
    // those are allowed and not checked.
    ASSERT_GE(Data().Levels().size(), static_cast<std::size_t>(kMaxHeroLevel));
    for (int level = 0; level < kMaxHeroLevel; ++level)
        EXPECT_GT(Data().Levels()[level].exp, 0) << "level " << level;
}

TEST_F(ContentTest, HeroesCoverEveryTypeAndQualityAndLeadKnownSoldiers) {
    EXPECT_GE(Data().Heroes().size(), 60u);
    // Collects the pairs that occur. With both values held to 0 to 3, the 16 expected at the end
    // means that each of the 4 x 4 combinations has at least one hero.
    std::set<std::pair<int, int>> typeQuality;
    std::set<std::string> heroNames;
    for (const auto& [id, hero] : Data().Heroes()) {
        SCOPED_TRACE("hero " + std::to_string(id));
        EXPECT_FALSE(hero.name.empty());
        EXPECT_GE(hero.type, 0);
        EXPECT_LE(hero.type, 3);
        EXPECT_GE(hero.quality, 0);
        EXPECT_LE(hero.quality, 3);
        typeQuality.insert({hero.type, hero.quality});
        EXPECT_TRUE(heroNames.insert(hero.name).second) << "repeated name " << hero.name;
        // Ids travel as 16-bit numbers in war set-ups and samsara records.
        EXPECT_GT(id, 0);
        // Together with the check above this allows ids 1 to 65535, the nonzero values of an
        // unsigned 16-bit number.
        EXPECT_LT(id, 65536);
        for (int base : {hero.base0, hero.base1, hero.base2, hero.base3}) {
            EXPECT_GE(base, 0);
            EXPECT_LT(base, 100) << "treasure bonuses work on the gap to 100";
        }
        EXPECT_GT(hero.groupCost, 0);
        EXPECT_LT(hero.groupCost, 2151);
        ASSERT_EQ(hero.soldierKinds.size(), 2u);
        bool leadsLevies = false;
        for (int kind : hero.soldierKinds) {
            const xmlSoldier* soldier = Data().GetXmlSoldier(kind);
            ASSERT_NE(soldier, nullptr) << "soldier kind " << kind;
            // One of the two kinds counted by resource 100 is enough; |= keeps the flag set when
            // the second kind is counted by another resource.
            leadsLevies |= soldier->resource == 100;
        }
        // Neutral cities hold only levies, and resupply falls back to them.
        EXPECT_TRUE(leadsLevies);
    }
    EXPECT_EQ(typeQuality.size(), 16u) << "some type and quality has no hero";
    for (int id : kNeutralHeroes)
        EXPECT_NE(Data().GetXmlHero(id), nullptr) << "neutral hero " << id;
    EXPECT_GE(Data().HeroIndex().size(), 32u);
    for (int hero : {1, 2, 3, 4})
        EXPECT_TRUE(Data().HeroIndex().count(hero)) << hero;
}

TEST_F(ContentTest, PatternLevelsRunFromZeroToTheTopWithResourcesAndHeroes) {
    // Grows to the length of the longest npcHeroCounts list over the levels; the pool check after
    // the loop multiplies it by four.
    std::size_t largestGroupCount = 0;
    for (int level = 0; level <= kTopPatternLevel; ++level) {
        SCOPED_TRACE("pattern level " + std::to_string(level));
        const xmlPatternLevel* record = Data().GetxmlPatternLevel(level);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->name.empty());
        // A missing table 1 and an empty one fail alike; count is tested first because at would
        // throw on a missing key.
        EXPECT_FALSE(record->tables.count(1) == 0 || record->tables.at(1).empty())
            << "no description rows";
        ASSERT_FALSE(record->npcHeroCounts.empty());
        for (int count : record->npcHeroCounts)
            EXPECT_GT(count, 0);
        largestGroupCount = std::max(largestGroupCount, record->npcHeroCounts.size());
        EXPECT_GE(record->value5, 0);
        // A resource that is absent counts as 0, so both 0 and 100 must be listed with a positive
        // amount.
        for (int kind : {0, 100})
            EXPECT_GT(record->startResources.count(kind) ? record->startResources.at(kind) : 0, 0);
        for (const auto& [kind, amount] : record->startResources) {
            EXPECT_NE(Data().GetxmlWarMoney(kind), nullptr) << "resource " << kind;
            EXPECT_GT(amount, 0);
        }
        for (int enemy : record->extraValues)
            EXPECT_NE(Data().GetxmlPatternLevel(enemy), nullptr) << enemy;
    }
    // Computer heroes come from pool position group x 4 + (n mod 4).
    const auto& pool = Data().NpcHeroPool();
    // Four heroes are needed for each group: a longest list of 5 counts asks for a pool of at
    // least 20.
    ASSERT_GE(pool.size(), largestGroupCount * kPoolGroup);
    // Whole division leaves out an unfinished last group: a pool of 22 has groups 0 to 4 checked,
    // which are positions 0 to 19.
    for (std::size_t group = 0; group < pool.size() / kPoolGroup; ++group) {
        std::set<int> types;
        for (int i = 0; i < kPoolGroup; ++i)
            types.insert(pool[group * kPoolGroup + i]->type);
        EXPECT_EQ(types.size(), 4u) << "pool group " << group << " lacks a hero type";
    }
}

TEST_F(ContentTest, PatternsRangeFromDuelToFourAgainstFourAndAskForEnoughCities) {
    std::set<std::pair<int, int>> sides;
    bool evenMirrored = false;
    for (const auto& [id, pattern] : Data().Patterns()) {
        SCOPED_TRACE("pattern " + std::to_string(id) + " " + pattern.name);
        EXPECT_FALSE(pattern.name.empty());
        EXPECT_FALSE(pattern.tips.empty());
        sides.insert({pattern.team0Slots, pattern.team1Slots});
        // The pattern list writes team 0's slot count for both sides.
        EXPECT_EQ(pattern.team0Slots, pattern.team1Slots);
        // Flags 0 to 3 are team 0's, 4 to 9 team 1's.
        EXPECT_GE(pattern.team0Slots, 1);
        EXPECT_LE(pattern.team0Slots, 4);
        EXPECT_GE(pattern.team1Slots, 1);
        EXPECT_LE(pattern.team1Slots, 6);
        // Road laying needs at least three cities.
        EXPECT_GE(pattern.cityTotal, 3);
        const bool mirrored = pattern.mirrored & 1;
        // On a mirrored pattern the minimum applies to one half: a height of 10 leaves 5, which
        // passes the check below, and 8 leaves 4, which fails.
        const int placedHeight = mirrored ? pattern.height / 2 : pattern.height;
        EXPECT_GT(pattern.width - 4, 0);
        EXPECT_GT(placedHeight - 4, 0);
        if (mirrored) {
            // The half turn keeps neighbours only on an even height.
            EXPECT_EQ(pattern.height % 2, 0);
            EXPECT_GT(pattern.value9, 0) << "no link city joins the halves";
            evenMirrored = true;
        }
        EXPECT_GE(pattern.value13, 0);
        // Every power slot finds its start city: ordinals run over the cities
        // of the slot's start group (both halves of a mirrored map).
        const std::map<int, int> perKind = CitiesPerKind(pattern);
        // Keyed by start group, so the teams may use the same ordinal in different groups but not
        // within one.
        std::map<int, std::set<int>> taken;
        const int slots[2] = {pattern.team0Slots, pattern.team1Slots};
        const int groups[2] = {pattern.value14, pattern.value15};
        const int firsts[2] = {pattern.value16, pattern.value17};
        for (int team = 0; team < 2; ++team) {
            // Keeps perKind.at below from throwing, since its keys are 0 to 2.
            ASSERT_TRUE(groups[team] >= 0 && groups[team] <= 2) << "team " << team;
            // With both teams in group 0, three slots each and firsts of 0 and 3, team 0 takes
            // ordinals 0 to 2 and team 1 takes 3 to 5, so kind 0 needs six cities. A first of 2
            // for team 1 would claim ordinal 2 twice.
            for (int ordinal = firsts[team]; ordinal < firsts[team] + slots[team]; ++ordinal) {
                EXPECT_GE(ordinal, 0);
                EXPECT_LT(ordinal, perKind.at(groups[team])) << "team " << team << " has no city";
                EXPECT_TRUE(taken[groups[team]].insert(ordinal).second) << "two slots share a city";
            }
        }
    }
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(sides.count({n, n})) << n << " against " << n;
    EXPECT_TRUE(evenMirrored) << "no mirrored pattern";
}

TEST_F(ContentTest, DisastersGiveEveryMonthAPositiveTotal) {
    // Asserted first because positions 0 and 2 are dereferenced next.
    ASSERT_EQ(Data().Disasters().size(), 4u) << "the war rules define disasters 0 to 3";
    EXPECT_EQ(Data().GetxmlDisaster(0)->strength, 0) << "position 0 is the calm season";
    EXPECT_GT(Data().GetxmlDisaster(2)->strength, 0) << "a sight radius of 0 blinds the map";
    for (const xmlDisaster& disaster : Data().Disasters()) {
        EXPECT_FALSE(disaster.name.empty());
        EXPECT_GE(disaster.baseWeight, 0);
        EXPECT_GE(disaster.weightGrowth, 0);
        EXPECT_LE(disaster.strength, 100);
    }
    std::vector<int> weights;
    int total = 0;
    // Far longer than any war: 200 years of months.
    for (int month = 0; month <= 2400; month += 2) {
        // Only even months are tried, 0 to 2400, which makes 1201 calls sharing the same vector
        // and total.
        Data().GetxmlDisasterP(month, weights, total);
        ASSERT_GT(total, 0) << "month " << month;
    }
}
