#pragma once
// Loads the shipped data files of res/xml once for every content test.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/XmlManager.h"

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The loaded shipped data.
    static const XmlManager& Data() { return *XmlManager::Instance(); }
    // Whether spriteFrame.xml registers a frame of that name.
    static bool HasFrame(const std::string& name);

    static std::string s_loadMessage;              // empty when every file loaded
    static std::vector<std::string> s_skipReports; // records skipped while loading
    static std::set<std::string> s_frames;
};
