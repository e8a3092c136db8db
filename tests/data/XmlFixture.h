#pragma once
// Helpers that load fixture data into a clean XmlManager.

#include <gtest/gtest.h>

#include <string>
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

// The smallest set of twenty files that loads: every required record present.
std::vector<std::pair<std::string, std::string>> MinimalDataFiles();
