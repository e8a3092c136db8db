// Texts, cities, city names, war money, patterns, pattern levels,
// territories and disasters.

#include "XmlFixture.h"

// A later record with the same key takes over whole, in simple tables and in those with list
// fields. War money is the exception, as RepeatedWarMoneyKindMergesItsCosts shows.
TEST_F(XmlManagerTest, DuplicateKeyReplacesTheRecord) {
    ASSERT_TRUE(
        xml.load_xmlTextData(XmlDoc("<t a=\"5\" b=\"first\"/><t a=\"5\" b=\"second\"/>").c_str()));
    EXPECT_EQ(xml.Texts().size(), 1u);
    EXPECT_EQ(xml.GetText(5), "second");

    std::string territories = XmlDoc(
        "<t a=\"1\" b=\"North\" c=\"1\" d=\"2\" e=\"1,2\" f=\"3\" g=\"0\" h=\"1,2,3\" i=\"4\"/>"
        "<t a=\"1\" b=\"North2\" c=\"5\" d=\"6\" e=\"9\" f=\"8\" g=\"2\" h=\"7\" i=\"\"/>");
    ASSERT_TRUE(xml.load_xmlTerritoryData(territories.c_str()));
    const xmlTerritory* t = xml.GetxmlTerritory(1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "North2");
    EXPECT_EQ(t->value3, 5);
    EXPECT_EQ(t->set5, (std::map<int, int>{{9, 0}})); // lists are replaced, not merged
    EXPECT_EQ(t->list8, std::vector<int>{7});
    // An empty attribute gives an empty list, not a list holding a single 0.
    EXPECT_TRUE(t->list9.empty());
}

// The seventh attribute fills soldierRate100 and the eighth soldierRate99, so the higher number
// comes first. The five rates all differ in the sample, so swapping any two of them would fail the
// test.
TEST_F(XmlManagerTest, CityRecordFieldsInOrder) {
    ASSERT_TRUE(
        xml.load_xmlCityData(XmlDoc("<c a=\"2\" b=\"Fort\" c=\"t2\" d=\"t3\" e=\"3\" f=\"90\" "
                                    "g=\"110\" h=\"80\" i=\"100\" j=\"120\" k=\"1\" l=\"7\"/>")
                                 .c_str()));
    const xmlCity* city = xml.GetxmlCity(2);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->name, "Fort");
    EXPECT_EQ(city->text2, "t2");
    EXPECT_EQ(city->text3, "t3");
    EXPECT_EQ(city->baseGrade, 3);
    EXPECT_EQ(city->recruitRate, 90);
    EXPECT_EQ(city->soldierRate100, 110);
    EXPECT_EQ(city->soldierRate99, 80);
    EXPECT_EQ(city->buildRate0, 100);
    EXPECT_EQ(city->buildRate1, 120);
    EXPECT_EQ(city->hasSoldier99, 1);
    EXPECT_EQ(city->selfRecruit, 7);
    // A key that was not loaded gives null, so callers have to check before using the record.
    EXPECT_EQ(xml.GetxmlCity(3), nullptr);
}

// These two tables group records by their first attribute and append within the group, where other
// keyed tables replace. Repeated names are kept: key 0 holds Ashford twice and then Crale, in file
// order, even though a record for key 1 stands between them.
TEST_F(XmlManagerTest, CityNamesAndHelpPagesAppendPerKey) {
    ASSERT_TRUE(
        xml.load_xmlCityNameData(XmlDoc("<n k=\"0\" n=\"Ashford\"/><n k=\"1\" n=\"Brill\"/><n "
                                        "k=\"0\" n=\"Ashford\"/><n k=\"0\" n=\"Crale\"/>")
                                     .c_str()));
    ASSERT_EQ(xml.CityNames().size(), 2u);
    const std::vector<xmlCityName>& kind0 = xml.CityNames().at(0);
    ASSERT_EQ(kind0.size(), 3u);
    EXPECT_EQ(kind0[0].name, "Ashford");
    EXPECT_EQ(kind0[1].name, "Ashford");
    EXPECT_EQ(kind0[2].name, "Crale");
    EXPECT_EQ(kind0[2].kind, 0);

    ASSERT_TRUE(
        xml.load_xmlHelpData(XmlDoc("<h t=\"2\" n=\"Roads\" i=\"r.png\" c=\"Armies walk.\"/><h "
                                    "t=\"2\" n=\"Cities\" i=\"c.png\" c=\"Cities grow.\"/>")
                                 .c_str()));
    const std::vector<xmlHelp>& pages = xml.Helps().at(2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].name, "Roads");
    EXPECT_EQ(pages[1].icon, "c.png");
    EXPECT_EQ(pages[1].content, "Cities grow.");
}

// Attributes 6 to 11 form three pairs of key and amount. Pairs with an amount of zero or less are
// dropped. When a key repeats, the later positive amount wins: key 4 goes from 10 to 30, and the
// closing 4 with 0 is skipped and does not erase the 30.
TEST_F(XmlManagerTest, WarMoneyCostPairs) {
    struct Case {
        const char* pairs; // attributes 6 to 11
        std::map<int, int> cost;
    } cases[] = {
        {"a6=\"0\" a7=\"10\" a8=\"1\" a9=\"20\" a10=\"2\" a11=\"0\"", {{0, 10}, {1, 20}}},
        {"a6=\"0\" a7=\"-5\" a8=\"1\" a9=\"0\" a10=\"2\" a11=\"3\"", {{2, 3}}},
        {"a6=\"4\" a7=\"10\" a8=\"4\" a9=\"30\" a10=\"4\" a11=\"0\"", {{4, 30}}},
        {"a6=\"0\" a7=\"0\" a8=\"0\" a9=\"0\" a10=\"0\" a11=\"0\"", {}},
    };
    for (const Case& c : cases) {
        // All cases use kind 100, and a repeated kind merges its costs. Without the reset, amounts
        // from an earlier case would show up in the next one.
        xml.Reset();
        std::string doc =
            XmlDoc(std::string("<w a1=\"100\" a2=\"1\" a3=\"Pikes\" a4=\"i.png\" a5=\"s.png\" ") +
                   c.pairs + " a12=\"25\"/>");
        ASSERT_TRUE(xml.load_xmlWarMoneyData(doc.c_str()));
        const xmlWarMoney* money = xml.GetxmlWarMoney(100);
        ASSERT_NE(money, nullptr);
        EXPECT_EQ(money->cost, c.cost) << c.pairs;
        EXPECT_EQ(money->category, 1);
        EXPECT_EQ(money->smallIcon, "s.png");
        EXPECT_EQ(money->yield, 25);
    }
}

// Plain fields such as name and yield come from the later record, but costs are merged key by key.
// The first record gives 0:10 and 1:20; the second overwrites key 1 with 5 and adds 2:3. Its last
// pair is key 0 with amount 0, which is dropped, so the earlier 10 survives.
TEST_F(XmlManagerTest, RepeatedWarMoneyKindMergesItsCosts) {
    std::string doc = XmlDoc(
        "<w a1=\"100\" a2=\"1\" a3=\"Pikes\" a4=\"\" a5=\"\" a6=\"0\" a7=\"10\" a8=\"1\" "
        "a9=\"20\" a10=\"0\" a11=\"0\" a12=\"25\"/>"
        "<w a1=\"100\" a2=\"1\" a3=\"Pikes2\" a4=\"\" a5=\"\" a6=\"1\" a7=\"5\" a8=\"2\" "
        "a9=\"3\" a10=\"0\" a11=\"0\" a12=\"30\"/>");
    ASSERT_TRUE(xml.load_xmlWarMoneyData(doc.c_str()));
    const xmlWarMoney* money = xml.GetxmlWarMoney(100);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->name, "Pikes2");
    EXPECT_EQ(money->yield, 30);
    EXPECT_EQ(money->cost, (std::map<int, int>{{0, 10}, {1, 5}, {2, 3}}));
}

// The side total is team0 + team1. The city total is c1 + c2 + c3, doubled when the mirrored value
// is anything but 0, so 7 and -1 count as well as 1. In the first case 3 + 4 + 5 = 12 becomes 24;
// in the second it stays 12.
TEST_F(XmlManagerTest, PatternTotals) {
    struct Case {
        int team0, team1, mirrored, c1, c2, c3;
        int sideTotal, cityTotal;
    } cases[] = {
        {2, 2, 1, 3, 4, 5, 4, 24},
        {2, 2, 0, 3, 4, 5, 4, 12},
        {1, 3, 7, 0, 0, 1, 4, 2},
        {4, 4, -1, 2, 2, 2, 8, 12},
    };
    int id = 0;
    for (const Case& c : cases) {
        auto n = [](int v) { return "\"" + std::to_string(v) + "\""; };
        std::string doc =
            XmlDoc("<p id=" + n(++id) + " name=\"Isles\" tips=\"Two coasts\" t0=" + n(c.team0) +
                   " t1=" + n(c.team1) + " w=\"30\" h=\"20\" m=" + n(c.mirrored) +
                   " v9=\"2\" c1=" + n(c.c1) + " c2=" + n(c.c2) + " c3=" + n(c.c3) +
                   " v13=\"1\" v14=\"0\" v15=\"1\" v16=\"2\" v17=\"3\"/>");
        ASSERT_TRUE(xml.load_xmlPatternlData(doc.c_str()));
        const xmlPattern* pattern = xml.GetxmlPattern(id);
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->sideTotal, c.sideTotal) << id;
        EXPECT_EQ(pattern->cityTotal, c.cityTotal) << id;
        EXPECT_EQ(pattern->width, 30);
        EXPECT_EQ(pattern->height, 20);
        EXPECT_EQ(pattern->value9, 2);
        EXPECT_EQ(pattern->value13, 1);
        EXPECT_EQ(pattern->value17, 3);
    }
}

// Sums wrap modulo 2^32. The side total 2147483647 + 1 becomes the smallest int. The three city
// counts add up to 6442450941, which wraps to 2147483645; the mirrored flag doubles that to
// 4294967290, or 0xFFFFFFFA, which is -6 as an int.
TEST_F(XmlManagerTest, PatternTotalsWrapInsteadOfOverflowing) {
    std::string doc = XmlDoc("<p a=\"1\" b=\"\" c=\"\" d=\"2147483647\" e=\"1\" f=\"0\" g=\"0\" "
                             "h=\"1\" i=\"0\" j=\"2147483647\" k=\"2147483647\" "
                             "l=\"2147483647\" m=\"0\" n=\"0\" o=\"0\" p=\"0\" q=\"0\"/>");
    ASSERT_TRUE(xml.load_xmlPatternlData(doc.c_str()));
    EXPECT_EQ(xml.GetxmlPattern(1)->sideTotal, -2147483647 - 1);
    EXPECT_EQ(xml.GetxmlPattern(1)->cityTotal, static_cast<int>(0xFFFFFFFAu));
}

// The number before the comma is a bit mask that files the text under rows 1, 2 and 4. So 5 adds
// its text to rows 1 and 4, and texts sharing a row keep their order. Entries that are empty or
// have no comma are skipped, and anything after a second comma is ignored.
TEST_F(XmlManagerTest, PatternLevelRowLists) {
    using Rows = std::map<int, std::vector<std::string>>;
    struct Case {
        const char* tables;
        Rows rows;
    } cases[] = {
        {"7,all", {{4, {"all"}}, {2, {"all"}}, {1, {"all"}}}},
        {"4,four", {{4, {"four"}}}},
        {"3,low", {{2, {"low"}}, {1, {"low"}}}},
        {"0,none;-3,negative", {}},
        {"1,a;2,b;1,c;5,d", {{1, {"a", "c", "d"}}, {2, {"b"}}, {4, {"d"}}}},
        {";;1,x;;", {{1, {"x"}}}},
        {"1;2,two;1,one,ignored", {{2, {"two"}}, {1, {"one"}}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        xml.Reset();
        std::string doc = XmlDoc(std::string("<p a=\"3\" b=\"Captain\" c=\"") + c.tables +
                                 "\" d=\"1,2\" e=\"50\" f=\"0,100\" g=\"0\" h=\"5\" i=\"0\"/>");
        ASSERT_TRUE(xml.load_xmlPatternLevelData(doc.c_str()));
        EXPECT_EQ(xml.GetxmlPatternLevel(3)->tables, c.rows) << c.tables;
    }
}

// Empty items are skipped in number lists. A resource entry needs both halves, so a lone 99 is
// dropped, and a repeated key keeps its last amount. Unlike war money costs, a negative amount
// such as -1 is kept.
TEST_F(XmlManagerTest, PatternLevelListsAndPairs) {
    struct Case {
        const char* heroCounts;
        const char* resources;
        const char* eighth;
        std::vector<int> npcHeroCounts;
        std::map<int, int> startResources;
        // The eighth attribute is a list whose first number becomes value8 and whose remaining
        // numbers become extraValues. Empty items are skipped before that split, so ",8,9" gives 8
        // and {9}. With no number at all, value8 is 0.
        int value8;
        std::vector<int> extraValues;
    } cases[] = {
        {"2,3,,4", "0,500;100,200", "5", {2, 3, 4}, {{0, 500}, {100, 200}}, 5, {}},
        {"", "0,500;0,700;99", "5,6,7", {}, {{0, 700}}, 5, {6, 7}},
        {"1", "", "", {1}, {}, 0, {}},
        {",,", "10,-1;", ",8,9", {}, {{10, -1}}, 8, {9}},
    };
    for (const Case& c : cases) {
        xml.Reset();
        std::string doc = XmlDoc(std::string("<p a=\"0\" b=\"Base\" c=\"1,row\" d=\"") +
                                 c.heroCounts + "\" e=\"50\" f=\"" + c.resources +
                                 "\" g=\"4\" h=\"" + c.eighth + "\" i=\"9\"/>");
        ASSERT_TRUE(xml.load_xmlPatternLevelData(doc.c_str()));
        const xmlPatternLevel* level = xml.GetxmlPatternLevel(0);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->npcHeroCounts, c.npcHeroCounts) << c.heroCounts;
        EXPECT_EQ(level->startResources, c.startResources) << c.resources;
        EXPECT_EQ(level->value8, c.value8) << c.eighth;
        EXPECT_EQ(level->extraValues, c.extraValues) << c.eighth;
        EXPECT_EQ(level->value5, 50);
        EXPECT_EQ(level->value7, 4);
        EXPECT_EQ(level->value9, 9);
    }
}

// The fifth and sixth attributes act as sets, stored as map keys with the value 0, so "3,1,3" ends
// up as 1 and 3 in sorted order. The eighth and ninth are true lists that keep both order and
// repeats. Empty items are skipped in the sets.
TEST_F(XmlManagerTest, TerritorySetsCollapseDuplicatesListsKeepOrder) {
    ASSERT_TRUE(xml.load_xmlTerritoryData(
        XmlDoc("<t a=\"4\" b=\"Vale\" c=\"1\" d=\"2\" e=\"3,1,3\" f=\"7,,5,7\" g=\"2\" "
               "h=\"50,40,30,20,10,5\" i=\"2,2,1\"/>")
            .c_str()));
    const xmlTerritory* t = xml.GetxmlTerritory(4);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->set5, (std::map<int, int>{{1, 0}, {3, 0}}));
    EXPECT_EQ(t->set6, (std::map<int, int>{{5, 0}, {7, 0}}));
    EXPECT_EQ(t->value7, 2);
    EXPECT_EQ(t->list8, (std::vector<int>{50, 40, 30, 20, 10, 5}));
    EXPECT_EQ(t->list9, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(xml.GetxmlTerritory(5), nullptr);
}

// A disaster's own weight is base + growth * month, and the output holds running sums of these.
// For month 2, 10 + 1 * 2 = 12 comes first, then 12 + 30 = 42. The total equals the last running
// sum, or 0 with no disasters. In the last case 2147483647 + 1 wraps to the smallest int, and
// adding 1 gives -2147483647.
TEST_F(XmlManagerTest, DisasterWeights) {
    struct Case {
        std::vector<std::pair<int, int>> disasters; // (baseWeight, weightGrowth)
        int month;
        std::vector<int> weights;
        int total;
    } cases[] = {
        {{{10, 0}, {30, 0}}, 0, {10, 40}, 40},
        {{{10, 1}, {30, 0}}, 2, {12, 42}, 42},
        {{{0, 0}, {5, -1}}, 3, {0, 2}, 2},
        {{}, 5, {}, 0},
        {{{2147483647, 1}, {1, 0}}, 1, {-2147483647 - 1, -2147483647}, -2147483647},
    };
    for (const Case& c : cases) {
        xml.Reset();
        std::string records;
        for (auto [base, growth] : c.disasters) {
            records += "<d n=\"Storm\" t2=\"\" t3=\"\" s=\"20\" b=\"" + std::to_string(base) +
                       "\" g=\"" + std::to_string(growth) + "\"/>";
        }
        ASSERT_TRUE(xml.load_xmlDisasterData(XmlDoc(records).c_str()));
        std::vector<int> weights = {99, 99, 99}; // replaced, not appended to
        // Starting from -1 shows that the total is written even when the table is empty.
        int total = -1;
        xml.GetxmlDisasterP(c.month, weights, total);
        EXPECT_EQ(weights, c.weights) << "month " << c.month;
        EXPECT_EQ(total, c.total) << "month " << c.month;
    }
}

// Positions count accepted records only. The Plague record is too short and is skipped, so Fog,
// third in the file, gets position 1 and stores 1 as its index. Adding or breaking a record
// therefore shifts those after it.
TEST_F(XmlManagerTest, DisastersAreAddressedByPosition) {
    ASSERT_TRUE(
        xml.load_xmlDisasterData(XmlDoc("<d a=\"Calm\" b=\"x\" c=\"y\" d=\"0\" e=\"100\" f=\"0\"/>"
                                        "<d a=\"Plague\"/>"
                                        "<d a=\"Fog\" b=\"\" c=\"\" d=\"3\" e=\"5\" f=\"1\"/>")
                                     .c_str()));
    ASSERT_EQ(xml.Disasters().size(), 2u);
    EXPECT_EQ(xml.GetxmlDisaster(0)->name, "Calm");
    EXPECT_EQ(xml.GetxmlDisaster(0)->text2, "x");
    EXPECT_EQ(xml.GetxmlDisaster(1)->name, "Fog");
    EXPECT_EQ(xml.GetxmlDisaster(1)->index, 1);
    EXPECT_EQ(xml.GetxmlDisaster(1)->strength, 3);
    // A position past the end or below zero gives null.
    EXPECT_EQ(xml.GetxmlDisaster(2), nullptr);
    EXPECT_EQ(xml.GetxmlDisaster(-1), nullptr);
    EXPECT_EQ(reports.size(), 1u);
}

// These tables are plain lists in file order. Level 9 stays ahead of level 1, so a position in the
// list must not be taken for a level number.
TEST_F(XmlManagerTest, FileOrderListsKeepTheirOrder) {
    ASSERT_TRUE(xml.load_xmlSpriteFrameData(
        XmlDoc("<f a=\"b.png\" b=\"pics/b.png\"/><f a=\"a.png\" b=\"pics/a.png\"/>").c_str()));
    ASSERT_TRUE(
        xml.load_xmlLevelData(XmlDoc("<l a=\"9\" b=\"100\"/><l a=\"1\" b=\"200\"/>").c_str()));
    ASSERT_TRUE(xml.load_xmlMasterNameData(XmlDoc("<m a=\"Zed\"/><m a=\"Amos\"/>").c_str()));
    ASSERT_EQ(xml.SpriteFrames().size(), 2u);
    EXPECT_EQ(xml.SpriteFrames()[0].frameName, "b.png");
    EXPECT_EQ(xml.SpriteFrames()[1].imageFile, "pics/a.png");
    ASSERT_EQ(xml.Levels().size(), 2u);
    EXPECT_EQ(xml.Levels()[0].level, 9);
    EXPECT_EQ(xml.Levels()[1].exp, 200);
    ASSERT_EQ(xml.MasterNames().size(), 2u);
    EXPECT_EQ(xml.MasterNames()[1].name, "Amos");
}

// Entities are decoded while the percent placeholders are stored as they are, unexpanded. The
// expected text spells out the UTF-8 bytes of the two non-ASCII letters; the r between them is not
// a hex digit, so it ends the escape before it.
TEST_F(XmlManagerTest, TextKeepsUtf8AndEntities) {
    ASSERT_TRUE(xml.load_xmlTextData(
        XmlDoc("<t a=\"51016\" b=\"%s (%d) &amp; co &lt;b&gt; Ærø\"/>").c_str()));
    EXPECT_EQ(xml.GetText(51016), "%s (%d) & co <b> \xC3\x86r\xC3\xB8");
}
