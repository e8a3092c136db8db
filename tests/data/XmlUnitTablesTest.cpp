// Soldiers, buildings, heroes and their indexes, skills, VIP grades, shop
// items and guide pages.

#include "XmlFixture.h"

namespace {

// A hero record with the given id, name and listing; the other fields count
// up from 4 so that each position is told apart.
std::string HeroRecord(int id, const std::string& name, int listing) {
    // The three named attributes take positions 1 to 3 and the loop adds v4 to v21, so a record
    // has 21 attributes. Since each added value equals its position, a wrong number in a failed
    // expectation tells which attribute the loader read instead.
    std::string record = "<h id=\"" + std::to_string(id) + "\" name=\"" + name + "\" listing=\"" +
                         std::to_string(listing) + "\"";
    for (int position = 4; position <= 21; ++position) {
        record += " v" + std::to_string(position) + "=\"" + std::to_string(position) + "\"";
    }
    return record + "/>\n";
}

} // namespace

// The expected numbers are attribute positions: type must come from the seventh attribute and
// groupCost from the twenty-first. Two fields swapped in the loader would show up here as two
// swapped numbers.
TEST_F(XmlManagerTest, HeroFieldsInOrder) {
    ASSERT_TRUE(xml.load_xmlHeroData(XmlDoc(HeroRecord(1000, "Garrison", 0)).c_str()));
    const xmlHero* hero = xml.GetXmlHero(1000);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name, "Garrison");
    EXPECT_EQ(hero->value4, 4);
    EXPECT_EQ(hero->value6, 6);
    EXPECT_EQ(hero->type, 7);
    EXPECT_EQ(hero->quality, 8);
    EXPECT_EQ(hero->base0, 9);
    EXPECT_EQ(hero->base3, 12);
    EXPECT_EQ(hero->growth0, 13);
    EXPECT_EQ(hero->growth3, 16);
    // Attributes 17 and 18 are gathered into one vector, in that order, instead of filling a field
    // each.
    EXPECT_EQ(hero->soldierKinds, (std::vector<int>{17, 18}));
    EXPECT_EQ(hero->value19, 19);
    EXPECT_EQ(hero->value20, 20);
    EXPECT_EQ(hero->groupCost, 21);
    // An unknown hero id gives null and so must be checked by callers, unlike the treasure skill
    // and VIP lookups below.
    EXPECT_EQ(xml.GetXmlHero(1001), nullptr);
}

// Listing 1 puts a hero in the index, 2 in the pool, 3 in both, and 0 in neither. The -1 case
// rules out a plain bit test, because -1 has all bits set and would then count as both.
TEST_F(XmlManagerTest, HeroListingFillsPoolAndIndex) {
    struct Case {
        int listing;
        bool inPool, inIndex;
    } cases[] = {
        {0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}, {-1, false, false}};
    for (const Case& c : cases) {
        // Every case reuses id 7, so entries left from one case would spoil the next: listing 1
        // fills the index, and listing 2 right after it expects the index to lack 7.
        xml.Reset();
        ASSERT_TRUE(xml.load_xmlHeroData(XmlDoc(HeroRecord(7, "Ysolde", c.listing)).c_str()));
        const xmlHero* hero = xml.GetXmlHero(7);
        ASSERT_NE(hero, nullptr) << c.listing;
        EXPECT_EQ(xml.NpcHeroPool().size(), c.inPool ? 1u : 0u) << c.listing;
        if (c.inPool) {
            // Pointers are compared here, not values: the pool and the index must refer to the
            // very record that GetXmlHero returns, not to a copy.
            EXPECT_EQ(xml.NpcHeroPool()[0], hero);
        }
        EXPECT_EQ(xml.HeroIndex().count(7), c.inIndex ? 1u : 0u) << c.listing;
        if (c.inIndex) {
            EXPECT_EQ(xml.HeroIndex().at(7), hero);
        }
    }
}

TEST_F(XmlManagerTest, ComputerHeroPoolKeepsFileOrder) {
    ASSERT_TRUE(xml.load_xmlHeroData(XmlDoc(HeroRecord(30, "C", 2) + HeroRecord(10, "A", 3) +
                                            HeroRecord(20, "B", 1) + HeroRecord(5, "D", 2))
                                         .c_str()));
    std::vector<int> pool;
    for (const xmlHero* hero : xml.NpcHeroPool())
        pool.push_back(hero->id);
    // Hero 20 has listing 1 and stays out. The rest keep the order of the file; sorted by id they
    // would read 5, 10, 30.
    EXPECT_EQ(pool, (std::vector<int>{30, 10, 5}));
    std::vector<int> index;
    for (const auto& [id, hero] : xml.HeroIndex())
        index.push_back(hero->id);
    EXPECT_EQ(index, (std::vector<int>{10, 20}));
}

TEST_F(XmlManagerTest, DuplicateHeroReplacesValuesAppendsSoldierKindsAndKeepsOneRecord) {
    std::string second = HeroRecord(9, "Second", 1);
    // The replaced text v17="17" is 8 characters long. Changing only this attribute makes the
    // second record's soldier kinds recognisable in the merged list.
    second.replace(second.find("v17=\"17\""), 8, "v17=\"300\"");
    ASSERT_TRUE(xml.load_xmlHeroData(XmlDoc(HeroRecord(9, "First", 1) + second).c_str()));
    EXPECT_EQ(xml.Heroes().size(), 1u);
    const xmlHero* hero = xml.GetXmlHero(9);
    EXPECT_EQ(hero->name, "Second");
    // The first record gives 17 and 18, the second adds 300 and 18. Nothing is cleared or
    // deduplicated, so 18 stands twice, while the name is overwritten.
    EXPECT_EQ(hero->soldierKinds, (std::vector<int>{17, 18, 300, 18}));
    // Both records have listing 1, yet the index is keyed by id and keeps one entry, which must
    // point at the surviving record.
    ASSERT_EQ(xml.HeroIndex().size(), 1u);
    EXPECT_EQ(xml.HeroIndex().at(9), hero);
}

TEST_F(XmlManagerTest, SoldierFieldsInOrder) {
    ASSERT_TRUE(
        xml.load_xmlSoldierData(XmlDoc("<s a=\"201\" b=\"anim/archer.csb\" c=\"x3\" d=\"x4\" "
                                       "e=\"x5\" f=\"99\" g=\"anim/hit.csb\" h=\"30\"/>")
                                    .c_str()));
    const xmlSoldier* soldier = xml.GetXmlSoldier(201);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->animation, "anim/archer.csb");
    EXPECT_EQ(soldier->text3, "x3");
    EXPECT_EQ(soldier->text5, "x5");
    EXPECT_EQ(soldier->resource, 99);
    EXPECT_EQ(soldier->hitAnimation, "anim/hit.csb");
    EXPECT_EQ(soldier->resupplyRate, 30);
    EXPECT_EQ(xml.GetXmlSoldier(200), nullptr);
}

TEST_F(XmlManagerTest, BuildingPriceIsKindZeroOnly) {
    ASSERT_TRUE(
        xml.load_xmlBuildingData(XmlDoc("<b a=\"3\" b=\"Mill\" c=\"mill.png\" d=\"150\" "
                                        "e=\"11\"/><b a=\"4\" b=\"Hut\" c=\"\" d=\"0\" e=\"0\"/>")
                                     .c_str()));
    const xmlBuilding* mill = xml.GetXmlBuilding(3);
    ASSERT_NE(mill, nullptr);
    // The single price attribute becomes a map entry under key 0, so 150 is stored as {0: 150}.
    EXPECT_EQ(mill->cost, (std::map<int, int>{{0, 150}}));
    EXPECT_EQ(mill->product, 11);
    EXPECT_EQ(mill->icon, "mill.png");
    // A price of zero still makes an entry; the map is {0: 0}, not empty.
    EXPECT_EQ(xml.GetXmlBuilding(4)->cost, (std::map<int, int>{{0, 0}}));
    EXPECT_EQ(xml.GetXmlBuilding(5), nullptr);
}

TEST_F(XmlManagerTest, TreasureSkillFieldsAndEmptyRecordOnMiss) {
    ASSERT_TRUE(xml.load_xmlTreasureSkillData(
        XmlDoc("<t a=\"6\" b=\"Keen\" c=\"g3\" d=\"g2\" e=\"g1\" f=\"g0\" g=\"12\" h=\"2\" "
               "i=\"15\" j=\"10\" k=\"11\" l=\"-12\"/>")
            .c_str()));
    xmlTreasureSkill* skill = xml.GetxmlTreasureSkill(6);
    EXPECT_EQ(skill->name, "Keen");
    EXPECT_EQ(skill->tips, "g3");
    EXPECT_EQ(skill->text4, "g2");
    EXPECT_EQ(skill->text6, "g0");
    EXPECT_EQ(skill->value7, 12);
    EXPECT_EQ(skill->value9, 15);
    EXPECT_EQ(skill->value12, -12);

    // A miss does not give null: the lookup adds an empty record under the asked id and returns
    // it. Asking for 40 therefore grows the table from one record to two, and asking again gives
    // the same pointer.
    xmlTreasureSkill* missing = xml.GetxmlTreasureSkill(40);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->name.empty());
    EXPECT_TRUE(missing->tips.empty());
    EXPECT_EQ(missing->value8, 0);
    EXPECT_EQ(xml.TreasureSkills().size(), 2u);
    EXPECT_EQ(xml.GetxmlTreasureSkill(40), missing);
}

// The reward text is split at commas, empty parts are dropped, and the first two parts become key
// and value. So ",4,,8" gives {4: 8}, "1,20,99" ignores the 99, and "3" has too few parts and
// leaves the map empty.
TEST_F(XmlManagerTest, VipRewardAndEmptyRecordOnMiss) {
    struct Case {
        const char* reward;
        std::map<int, int> expected;
    } cases[] = {
        {"2,500", {{2, 500}}}, {"3", {}}, {"", {}}, {"1,20,99", {{1, 20}}}, {",4,,8", {{4, 8}}}};
    for (const Case& c : cases) {
        xml.Reset();
        ASSERT_TRUE(xml.load_xmlVipData(
            XmlDoc(std::string("<v a=\"1\" b=\"Silver\" c=\"3\" d=\"4\" e=\"") + c.reward + "\"/>")
                .c_str()));
        const xmlVip* vip = xml.GetxmlVip(1);
        EXPECT_EQ(vip->reward, c.expected) << c.reward;
        EXPECT_EQ(vip->name, "Silver");
        EXPECT_EQ(vip->value3, 3);
        EXPECT_EQ(vip->value4, 4);
    }
    xmlVip* missing = xml.GetxmlVip(9);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->value3, 0);
    EXPECT_EQ(missing->value4, 0);
    EXPECT_TRUE(missing->reward.empty());
    // The last case left grade 1 in the table, and the lookup of 9 added the second record.
    EXPECT_EQ(xml.Vips().size(), 2u);
}

TEST_F(XmlManagerTest, SamsaraSkillFieldsInOrder) {
    ASSERT_TRUE(xml.load_xmlSamsaraSkillData(
        XmlDoc("<s a=\"3\" b=\"Ember\" c=\"10\" d=\"20\" e=\"30\" f=\"Burns.\"/>").c_str()));
    const xmlSamsaraSkill* skill = xml.GetxmlSamsaraSkill(3);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->name, "Ember");
    EXPECT_EQ(skill->value3, 10);
    EXPECT_EQ(skill->value4, 20);
    EXPECT_EQ(skill->value5, 30);
    EXPECT_EQ(skill->tips, "Burns.");
    // A miss gives null here and adds no record.
    EXPECT_EQ(xml.GetxmlSamsaraSkill(4), nullptr);
}

// Contents need three parts, which nest as first key, second key, value: "1,2,300" is stored as
// 300 under 1 and then 2. Two parts give an empty map, a fourth part is ignored, and zero keys and
// negative values are kept.
TEST_F(XmlManagerTest, PaymentContents) {
    struct Case {
        const char* contents;
        std::map<int, std::map<int, int>> expected;
    } cases[] = {
        {"1,2,300", {{1, {{2, 300}}}}}, {"1,2", {}}, {"", {}}, {"4,0,-5,7", {{4, {{0, -5}}}}}};
    for (const Case& c : cases) {
        xml.Reset();
        ASSERT_TRUE(xml.load_xmlBuyPaymentData(
            XmlDoc(std::string("<p a=\"8\" b=\"Gold chest\" c=\"t3\" d=\"6\" e=\"") + c.contents +
                   "\" f=\"t6\" g=\"t7\"/>")
                .c_str()));
        const xmlBuyPayment* item = xml.GetxmlBuyPayment(8);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->contents, c.expected) << c.contents;
        EXPECT_EQ(item->price, 6);
        EXPECT_EQ(item->text3, "t3");
        EXPECT_EQ(item->text7, "t7");
    }
    EXPECT_EQ(xml.GetxmlBuyPayment(9), nullptr);
}

TEST_F(XmlManagerTest, GuideListInFileOrder) {
    ASSERT_TRUE(
        xml.load_xmlGuideData(XmlDoc("<g a=\"Forum\" b=\"Talk\" c=\"https://example.org/f\"/><g "
                                     "a=\"Wiki\" b=\"Read\" c=\"https://example.org/w\"/>")
                                  .c_str()));
    // Guide pages have no id and are reached by their place in the list, so the size is asserted
    // before the list is indexed.
    ASSERT_EQ(xml.Guides().size(), 2u);
    EXPECT_EQ(xml.Guides()[0].name, "Forum");
    EXPECT_EQ(xml.Guides()[1].tips, "Read");
    EXPECT_EQ(xml.Guides()[1].link, "https://example.org/w");
}
