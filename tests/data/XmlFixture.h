#pragma once
// Helpers that load fixture data into a clean XmlManager.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/XmlManager.h"

// Wraps record elements in a root element.
std::string XmlDoc(const std::string& records);

// Gives each test a freshly reset manager whose skipped-record reports are
// collected in `reports`.
class XmlManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    XmlManager& xml = *XmlManager::Instance();
    std::vector<std::string> reports;
};

// Data files by relative name ("xml/text.xml") with their text.
using DataFiles = std::vector<std::pair<std::string, std::string>>;

// Replaces the text of the file called `name`.
void SetFileText(DataFiles& files, const std::string& name, const std::string& text);

// The smallest set of twenty files that loads: every required record present.
DataFiles MinimalDataFiles();
