/*
 * Wraps record elements in complete XML documents, assembles a start-up data set from them, and
 * resets the shared manager around a test. The set begins with an empty document per start-up
 * file, then the files that need records have their text replaced by name.
 */
#include "XmlFixture.h"

std::string XmlDoc(const std::string& records) {
    return "<?xml version=\"1.0\"?>\n<root>\n" + records + "</root>\n";
}

void XmlManagerTest::SetUp() {
    xml.Reset();
    xml.SetReportSink([this](const std::string& line) { reports.push_back(line); });
}

// The sink captures this fixture, so it is detached before the fixture is destroyed.
void XmlManagerTest::TearDown() {
    xml.Reset();
    xml.SetReportSink(nullptr);
}

void SetFileText(DataFiles& files, const std::string& name, const std::string& text) {
    for (auto& file : files) {
        if (file.first == name) file.second = text;
    }
}

DataFiles MinimalDataFiles() {
    std::string levels;
    // Level n carries 100 * (n + 1): level 0 gives 100 and level 27 gives 2800.
    for (int level = 0; level < 28; ++level) {
        levels += "<l a=\"" + std::to_string(level) + "\" b=\"" +
                  std::to_string(100 * (level + 1)) + "\"/>\n";
    }
    DataFiles files;
    for (const std::string& name : XmlManager::StartupFiles())
        files.emplace_back(name, XmlDoc(""));
    auto set = [&files](const std::string& name, const std::string& records) {
        SetFileText(files, name, XmlDoc(records));
    };
    set("xml/text.xml", "<t id=\"10\" text=\"Hello %s\"/>\n");
    set("xml/level.xml", levels);
    set("xml/masterName.xml", "<m name=\"Aldric\"/>\n");
    set("xml/patternLevel.xml", "<p a=\"0\" b=\"Recruit\" c=\"1,Easy\" d=\"1\" e=\"0\" f=\"0,100\" "
                                "g=\"0\" h=\"0\" i=\"0\"/>\n");
    set("xml/disaster.xml", "<d a=\"Calm\" b=\"\" c=\"\" d=\"0\" e=\"100\" f=\"0\"/>\n");
    return files;
}
