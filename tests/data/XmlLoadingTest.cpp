// The common record rules: records by position, short records, broken files,
// the start-up sequence and its required records.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "XmlFixture.h"

namespace {

// The returned reader holds its own copy of the files, so it keeps working after the caller's list
// changes or goes away. For an absent name it returns false and leaves text untouched, which is
// how the tests simulate a missing file.
XmlManager::FileReader ReaderOf(const DataFiles& files) {
    return [files](const std::string& name, std::string& text) {
        for (const auto& file : files) {
            if (file.first == name) {
                text = file.second;
                return true;
            }
        }
        return false;
    };
}

// The twenty files in start-up order, each with the attribute count its
// table needs.
const std::pair<const char*, int> kAttributeCounts[] = {
    {"xml/text.xml", 2},           {"xml/city.xml", 12},        {"xml/cityName.xml", 2},
    {"xml/soldier.xml", 8},        {"xml/warMoney.xml", 12},    {"xml/building.xml", 5},
    {"xml/spriteFrame.xml", 2},    {"xml/level.xml", 2},        {"xml/masterName.xml", 1},
    {"xml/pattern.xml", 17},       {"xml/patternLevel.xml", 9}, {"xml/hero.xml", 21},
    {"xml/guide.xml", 3},          {"xml/help.xml", 4},         {"xml/territory.xml", 9},
    {"xml/treasureSkill.xml", 12}, {"xml/vip.xml", 5},          {"xml/samsaraSkill.xml", 6},
    {"xml/disaster.xml", 6},       {"xml/buyPayment.xml", 7}};

// One record element whose `attributes` attributes all hold `value`.
std::string RecordOf(int attributes, const std::string& value) {
    // Attribute names run a1, a2 and so on. A count of 0 still gives an element, just one without
    // attributes, which is the short record for the one-attribute table.
    std::string element = "<r";
    for (int i = 1; i <= attributes; ++i)
        element += " a" + std::to_string(i) + "=\"" + value + "\"";
    return element + "/>";
}

} // namespace

TEST_F(XmlManagerTest, AttributesAreReadByPositionNotByName) {
    // The second record puts an attribute called text first and one called id second. The 8 still
    // becomes the key because it comes first.
    ASSERT_TRUE(xml.load_xmlTextData(
        XmlDoc("<a zz=\"7\" yy=\"seven\"/><b text=\"8\" id=\"eight\"/>").c_str()));
    EXPECT_EQ(xml.GetText(7), "seven");
    EXPECT_EQ(xml.GetText(8), "eight");
    // An unknown key yields an empty string, so it looks the same as a stored empty text.
    EXPECT_EQ(xml.GetText(9), "");
}

// The conversion skips leading blanks, accepts a sign, and stops at the first character that is
// not a digit, so 3.9 gives 3 and 0x1F gives 0. Text without leading digits gives 0, and values
// outside the int range are clamped to its nearest end.
TEST_F(XmlManagerTest, IntegersFollowTheDecimalConversion) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"42", 42},
                 {"  -17", -17},
                 {"+5", 5},
                 {"12abc", 12},
                 {"abc", 0},
                 {"", 0},
                 {"0x1F", 0},
                 {"3.9", 3},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483648}};
    for (const Case& c : cases) {
        // Level records are kept as a list, so without the reset the previous case's row would
        // still be at index 0.
        xml.Reset();
        std::string doc = XmlDoc("<l a=\"0\" b=\"" + std::string(c.text) + "\"/>");
        ASSERT_TRUE(xml.load_xmlLevelData(doc.c_str())) << c.text;
        ASSERT_EQ(xml.Levels().size(), 1u);
        EXPECT_EQ(xml.Levels()[0].exp, c.value) << "\"" << c.text << "\"";
    }
}

// A record with too few attributes costs only itself: the load still succeeds and the records
// around it are kept. Surplus attributes are dropped without a report.
TEST_F(XmlManagerTest, ShortRecordIsSkippedAndReportedOnce) {
    std::string doc = XmlDoc("<t a=\"1\" b=\"one\"/>\n"
                             "<t a=\"2\"/>\n"
                             "<t a=\"3\" b=\"three\" c=\"extra attributes are ignored\"/>\n");
    ASSERT_TRUE(xml.load_xmlTextData(doc.c_str(), "fixture/text.xml"));
    EXPECT_EQ(xml.Texts().size(), 2u);
    EXPECT_EQ(xml.GetText(3), "three");
    EXPECT_EQ(xml.Texts().count(2), 0u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("fixture/text.xml"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("record 2"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("line 4"), std::string::npos) << reports[0];
}

// Each file gets one record that is an attribute short, then one of exactly the needed length. A
// single report naming record 1 pins the limit from both sides: a lower limit would give no
// report, a higher one would give two.
TEST_F(XmlManagerTest, EachTableNeedsItsFullAttributeCount) {
    ASSERT_EQ(std::size(kAttributeCounts), XmlManager::StartupFiles().size());
    for (const auto& [file, count] : kAttributeCounts) {
        reports.clear();
        ASSERT_TRUE(xml.LoadFromText(
            file, XmlDoc(RecordOf(count - 1, "1") + RecordOf(count, "1")).c_str()));
        ASSERT_EQ(reports.size(), 1u) << file;
        EXPECT_NE(reports[0].find("record 1"), std::string::npos) << reports[0];
    }
}

// The record with key 2 sits inside another record and must not be loaded. The comment and the
// loose text between records are passed over without ending the walk.
TEST_F(XmlManagerTest, RecordsAreChildElementsOfTheRootOnly) {
    std::string doc = XmlDoc("<t a=\"1\" b=\"one\"><t a=\"2\" b=\"nested\"/></t><!-- note "
                             "-->text<t a=\"3\" b=\"three\"/>");
    ASSERT_TRUE(xml.load_xmlTextData(doc.c_str()));
    EXPECT_EQ(xml.Texts().size(), 2u);
    EXPECT_EQ(xml.GetText(2), "");
}

// The inputs are empty text, blanks, mismatched tags, a repeated attribute, plain text, and a
// declaration with no root. No file name is passed in, so the name in the message is the loader's
// own default.
TEST_F(XmlManagerTest, MalformedTextFailsNamingTheFile) {
    const char* broken[] = {"",
                            "   ",
                            "<root><t a=\"1\" b=\"x\"></root>",
                            "<root a=\"1\" a=\"2\"/>",
                            "no markup at all",
                            "<?xml version=\"1.0\"?>"};
    for (const char* text : broken) {
        XmlLoadResult result = xml.load_xmlHeroData(text);
        EXPECT_FALSE(result) << text;
        EXPECT_NE(result.message.find("xml/hero.xml"), std::string::npos) << result.message;
    }
    // A null pointer is reported as a failed load too, not dereferenced.
    EXPECT_FALSE(xml.load_xmlHeroData(nullptr));
}

TEST_F(XmlManagerTest, LoadFromTextDispatchesByFileName) {
    ASSERT_TRUE(xml.LoadFromText("xml/masterName.xml", XmlDoc("<m n=\"Brenna\"/>").c_str()));
    ASSERT_EQ(xml.MasterNames().size(), 1u);
    EXPECT_EQ(xml.MasterNames()[0].name, "Brenna");
    // The document itself is well formed here, so the failure comes from the file name alone.
    XmlLoadResult unknown = xml.LoadFromText("xml/other.xml", XmlDoc("").c_str());
    EXPECT_FALSE(unknown);
    EXPECT_NE(unknown.message.find("xml/other.xml"), std::string::npos);
}

TEST_F(XmlManagerTest, LoadAllReadsTheTwentyFilesInOrder) {
    std::vector<std::string> asked;
    DataFiles files = MinimalDataFiles();
    XmlManager::FileReader inner = ReaderOf(files);
    // The wrapper notes each name before passing the request on, which records the order in which
    // LoadAll asks for files.
    XmlLoadResult result = xml.LoadAll([&](const std::string& name, std::string& text) {
        asked.push_back(name);
        return inner(name, text);
    });
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(asked, XmlManager::StartupFiles());
    // StartupFiles also supplies the names in the fixture, so comparing with it alone would not
    // notice a changed list. The table in this file is a second, independent statement of the
    // order.
    std::vector<std::string> startupOrder;
    for (const auto& [file, count] : kAttributeCounts)
        startupOrder.emplace_back(file);
    EXPECT_EQ(asked, startupOrder);
    EXPECT_EQ(asked.size(), 20u);
    EXPECT_EQ(xml.GetText(10), "Hello %s");
}

// A load can fail in three ways: the file is missing, its XML is broken, or it parses but lacks
// required records. The last four cases are of the third kind; a single level row is not enough,
// while the fixture's 28 rows are.
TEST_F(XmlManagerTest, LoadAllStopsAtTheFirstBadFile) {
    struct Case {
        const char* file;
        const char* text; // null: the file is missing
        const char* expect;
    } cases[] = {
        {"xml/city.xml", nullptr, "xml/city.xml: missing"},
        {"xml/hero.xml", "<root><h></root>", "xml/hero.xml: not a well-formed"},
        {"xml/disaster.xml", "<root/>", "xml/disaster.xml"},
        {"xml/patternLevel.xml", "<root/>", "xml/patternLevel.xml"},
        {"xml/masterName.xml", "<root/>", "xml/masterName.xml"},
        {"xml/level.xml", "<root><l a=\"0\" b=\"1\"/></root>", "xml/level.xml"},
    };
    for (const Case& c : cases) {
        xml.Reset();
        DataFiles files = MinimalDataFiles();
        if (c.text == nullptr) {
            // Removing the entry makes the reader return false, which differs from a file that
            // exists with empty text.
            std::erase_if(files, [&](const auto& file) { return file.first == c.file; });
        } else {
            SetFileText(files, c.file, c.text);
        }
        XmlLoadResult result = xml.LoadAll(ReaderOf(files));
        EXPECT_FALSE(result) << c.file;
        EXPECT_NE(result.message.find(c.expect), std::string::npos) << result.message;
    }
}

TEST_F(XmlManagerTest, LoadFromFolderReadsTheXmlSubfolder) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("mf_data_fixture_" + std::to_string(::getpid()));
    fs::create_directories(folder / "xml");
    // The names already begin with xml/, so they are joined to the parent folder. Each stream is a
    // temporary that closes at the end of its statement, so the text is on disk before loading
    // starts.
    for (const auto& [name, text] : MinimalDataFiles())
        std::ofstream(folder / name) << text;

    XmlLoadResult loaded = xml.LoadFromFolder(folder.string());
    EXPECT_TRUE(loaded) << loaded.message;
    EXPECT_EQ(xml.MasterNames().size(), 1u);

    xml.Reset();
    // The fixture's vip file holds no records and still loads, so a file may be empty of records
    // but may not be absent.
    fs::remove(folder / "xml/vip.xml");
    XmlLoadResult missing = xml.LoadFromFolder(folder.string());
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.message.find("xml/vip.xml"), std::string::npos) << missing.message;
    fs::remove_all(folder);
}

TEST_F(XmlManagerTest, ResetEmptiesEveryTable) {
    DataFiles files = MinimalDataFiles();
    ASSERT_TRUE(xml.LoadAll(ReaderOf(files)));
    // One more record in every table; a hero listing of 3 fills the computer
    // pool and the hero index too.
    for (const auto& [file, count] : kAttributeCounts)
        ASSERT_TRUE(xml.LoadFromText(file, XmlDoc(RecordOf(count, "3")).c_str())) << file;
    // These two collections are filled from hero records and have no file of their own. Checking
    // that they hold something first gives the emptiness checks after the reset their meaning.
    ASSERT_FALSE(xml.NpcHeroPool().empty());
    ASSERT_FALSE(xml.HeroIndex().empty());
    xml.Reset();
    EXPECT_TRUE(xml.Texts().empty());
    EXPECT_TRUE(xml.Cities().empty());
    EXPECT_TRUE(xml.CityNames().empty());
    EXPECT_TRUE(xml.Soldiers().empty());
    EXPECT_TRUE(xml.WarMoneys().empty());
    EXPECT_TRUE(xml.Buildings().empty());
    EXPECT_TRUE(xml.SpriteFrames().empty());
    EXPECT_TRUE(xml.Levels().empty());
    EXPECT_TRUE(xml.MasterNames().empty());
    EXPECT_TRUE(xml.Patterns().empty());
    EXPECT_TRUE(xml.PatternLevels().empty());
    EXPECT_TRUE(xml.Heroes().empty());
    EXPECT_TRUE(xml.HeroIndex().empty());
    EXPECT_TRUE(xml.NpcHeroPool().empty());
    EXPECT_TRUE(xml.Guides().empty());
    EXPECT_TRUE(xml.Helps().empty());
    EXPECT_TRUE(xml.Territories().empty());
    EXPECT_TRUE(xml.TreasureSkills().empty());
    EXPECT_TRUE(xml.Vips().empty());
    EXPECT_TRUE(xml.SamsaraSkills().empty());
    EXPECT_TRUE(xml.Disasters().empty());
    EXPECT_TRUE(xml.BuyPayments().empty());
    // The manager must be usable again after a reset, and exactly 28 levels means no earlier level
    // rows were carried over.
    ASSERT_TRUE(xml.LoadAll(ReaderOf(files)));
    EXPECT_EQ(xml.Levels().size(), 28u);
}
