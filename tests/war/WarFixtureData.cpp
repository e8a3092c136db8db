/*
 * Writes the fixture tables as XML text and loads them into XmlManager through its own loaders, so
 * the tests need no data files. The helpers at the top turn typed arguments into one record each,
 * with fixed fillers in the columns that the fixture does not vary; XmlDocument then wraps a
 * table's records. Test expectations are computed from these numbers, so changing one here can
 * break results elsewhere.
 */
#include "WarFixtureData.h"

#include "data/XmlManager.h"

// Attributes are named by position: {"10", "Neutral"} becomes a0="10" and a1="Neutral". Values are
// written without escaping, so they must not contain quotes, ampersands or angle brackets.
std::string XmlRecord(std::initializer_list<std::string> attributes) {
    std::string element = "<r";
    int position = 0;
    for (const std::string& value : attributes) element += " a" + std::to_string(position++) + "=\"" + value + "\"";
    return element + "/>\n";
}

std::string XmlDocument(const std::vector<std::string>& records) {
    std::string text = "<?xml version=\"1.0\"?>\n<root>\n";
    for (const std::string& record : records) text += record;
    return text + "</root>\n";
}

namespace {

// The two empty strings hold places a2 and a3, which puts baseGrade in a4. Leaving out a filler
// would shift every later column.
std::string City(int id, int baseGrade, int recruitRate, int rate100, int rate99, int build0, int build1,
                 int has99, int selfRecruit) {
    auto s = [](int v) { return std::to_string(v); };
    return XmlRecord({s(id), "kind" + s(id), "", "", s(baseGrade), s(recruitRate), s(rate100), s(rate99),
                      s(build0), s(build1), s(has99), s(selfRecruit)});
}

// The category comes before the name here, and the yield lands in a11 after four zeros.
std::string Money(int id, int category, int costKind, int costAmount, int yield) {
    auto s = [](int v) { return std::to_string(v); };
    return XmlRecord({s(id), s(category), "money" + s(id), "", "", s(costKind), s(costAmount), "0", "0", "0", "0",
                      s(yield)});
}

// The resource decides what the soldiers count as: 40 soldiers of kind 101, whose resource is 99,
// count as 40 of resource 99.
std::string Soldier(int id, int resource, int resupplyRate) {
    auto s = [](int v) { return std::to_string(v); };
    return XmlRecord({s(id), "", "", "", "", s(resource), "", s(resupplyRate)});
}

// Fills 21 columns, a0 to a20: type and quality in a6 and a7, base attributes from a8, growth in
// a12 and a13, soldier kinds in a16 and a17.
std::string Hero(int id, int type, int quality, int b0, int b1, int b2, int b3, int g0, int g1, int kind1,
                 int kind2) {
    auto s = [](int v) { return std::to_string(v); };
    return XmlRecord({s(id), "hero" + s(id), "3", "0", "0", "0", s(type), s(quality), s(b0), s(b1), s(b2), s(b3),
                      s(g0), s(g1), "0", "0", s(kind1), s(kind2), "0", "0", "100"});
}

}  // namespace

void LoadWarFixtureData() {
    XmlManager& xml = *XmlManager::Instance();
    // Emptied first so that nothing from an earlier load mixes with the fixture. Record pointers
    // taken before this call must not be used afterwards.
    xml.Reset();
    xml.SetReportSink([](const std::string&) {});
    xml.load_xmlTextData(XmlDocument({XmlRecord({"10", "Neutral"}), XmlRecord({"10014", "Army of %s"}),
                                      XmlRecord({"10015", "Convoy"})})
                             .c_str());
    // Kind 0 has base grade 6, which gives the battle tests their six points per side. Kind 3 is
    // the kind of founded cities.
    xml.load_xmlCityData(XmlDocument({City(0, 6, 100, 100, 100, 100, 100, 1, 1000),
                                      City(1, 4, 100, 100, 80, 100, 120, 1, 800),
                                      City(2, 2, 80, 100, 100, 100, 100, 0, 500),
                                      City(3, 8, 100, 100, 100, 100, 100, 0, 0)})
                             .c_str());
    // The first column is not unique here: two names share 0.
    xml.load_xmlCityNameData(XmlDocument({XmlRecord({"0", "Ardenne"}), XmlRecord({"0", "Brisk"}),
                                          XmlRecord({"1", "Corran"}), XmlRecord({"3", "Camp"})})
                                 .c_str());
    // Heroes leading 100 and 101 can draw on either resource, while 100 and 200 both draw on
    // resource 100. The resupply tests depend on that difference.
    xml.load_xmlSoldierData(XmlDocument({Soldier(100, 100, 50), Soldier(101, 99, 50), Soldier(200, 100, 50),
                                         Soldier(201, 99, 50), Soldier(202, 99, 50), Soldier(203, 100, 50),
                                         Soldier(300, 99, 50)})
                                .c_str());
    xml.load_xmlWarMoneyData(XmlDocument({Money(0, 0, 0, 0, 1000), Money(10, 0, 0, 0, 300), Money(11, 0, 0, 0, 300),
                                          Money(99, 1, 0, 200, 600), Money(100, 1, 0, 100, 1000)})
                                 .c_str());
    auto s = [](int v) { return std::to_string(v); };
    xml.load_xmlBuildingData(XmlDocument({XmlRecord({"0", "Hall", "", "1000", "0"}),
                                          XmlRecord({"1", "Barracks", "", "600", "100"}),
                                          XmlRecord({"10", "Mint", "", "2000", "10"}),
                                          XmlRecord({"11", "Forge", "", "2000", "11"})})
                                 .c_str());
    std::vector<std::string> levels;
    // Levels 0 to 29, with values rising from 1000 to 3900.
    for (int level = 0; level < 30; ++level) levels.push_back(XmlRecord({s(level), s(1000 + 100 * level)}));
    xml.load_xmlLevelData(XmlDocument(levels).c_str());
    // id, name, tips, team0Slots, team1Slots, width, height, mirrored, links, counts 1-3, pairs, 14-17
    xml.load_xmlPatternlData(XmlDocument({XmlRecord({"1", "Plain", "", "2", "2", "20", "24", "0", "0", "3", "3",
                                                     "2", "1", "0", "1", "0", "0"}),
                                          XmlRecord({"2", "Duel", "", "0", "1", "10", "10", "0", "0", "1", "1",
                                                     "0", "0", "0", "1", "0", "0"})})
                                 .c_str());
    xml.load_xmlPatternLevelData(
        XmlDocument({XmlRecord({"0", "Recruit", "1,Easy", "1", "0", "0,100", "0", "0", "0"}),
                     XmlRecord({"10", "Veteran", "1,Hard", "2,1", "500", "0,5000;100,3000", "0", "0", "0"})})
            .c_str());
    // Hero 105 has zero growth, so its attributes stay the same at any level. The damage table
    // uses this to raise the level alone.
    xml.load_xmlHeroData(XmlDocument({Hero(101, 0, 3, 60, 40, 50, 50, 3, 2, 100, 101),
                                      Hero(102, 1, 2, 50, 60, 40, 40, 2, 3, 101, 100),
                                      Hero(103, 2, 1, 30, 30, 80, 70, 1, 1, 100, 200),
                                      Hero(104, 3, 0, 20, 20, 70, 90, 1, 1, 200, 100),
                                      Hero(105, 0, 0, 10, 20, 0, 0, 0, 0, 100, 101)})
                             .c_str());
    // The first value counts in ten-thousandths: 1500 for skill 3 is 0.15, which turns a blow of
    // 100 into 85 in a map city.
    xml.load_xmlSamsaraSkillData(XmlDocument({XmlRecord({"1", "Valour", "1000", "2000", "3000", ""}),
                                              XmlRecord({"3", "Bulwark", "1500", "0", "0", ""}),
                                              XmlRecord({"6", "Industry", "1000", "5000", "1000", ""}),
                                              XmlRecord({"7", "Levy", "2500", "1000", "0", ""}),
                                              XmlRecord({"8", "Learning", "15000", "1", "0", ""})})
                                     .c_str());
    // These records start with a name instead of an id, so their order matters: Restart asks for
    // disaster 0, the first one.
    xml.load_xmlDisasterData(XmlDocument({XmlRecord({"Calm", "", "", "0", "100", "0"}),
                                          XmlRecord({"Drought", "", "", "10", "0", "0"}),
                                          XmlRecord({"Fog", "", "", "2", "0", "0"}),
                                          XmlRecord({"Plague", "", "", "20", "0", "0"})})
                                 .c_str());
}
