/*
 * Loads the shipped data once per suite into the shared XmlManager and keeps the load message,
 * skip reports and frame names in statics that the tests read.
 */
#include "ContentFixture.h"

#include <cstdlib>

std::string ContentTest::s_loadMessage;
std::vector<std::string> ContentTest::s_skipReports;
std::set<std::string> ContentTest::s_frames;

void ContentTest::SetUpTestSuite() {
    const char* source = std::getenv("MARCHFOLD_SOURCE_DIR");
    const std::string folder = std::string(source ? source : ".") + "/res";
    XmlManager& xml = *XmlManager::Instance();
    xml.Reset();
    s_skipReports.clear();
    // The sink is set before the load, so that records skipped during it reach s_skipReports.
    xml.SetReportSink([](const std::string& line) { s_skipReports.push_back(line); });
    const XmlLoadResult result = xml.LoadFromFolder(folder);
    s_loadMessage = result ? "" : result.message;
    s_frames.clear();
    for (const xmlSpriteFrame& frame : xml.SpriteFrames())
        s_frames.insert(frame.frameName);
}

void ContentTest::TearDownTestSuite() {
    // The manager is a singleton, so the sink would otherwise outlive this suite.
    XmlManager::Instance()->SetReportSink(nullptr);
    XmlManager::Instance()->Reset();
}

bool ContentTest::HasFrame(const std::string& name) {
    return s_frames.count(name) != 0;
}
