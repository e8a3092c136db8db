// The war layouts, loaded through the engine's own loader as the screens load
// them: every widget the screens look up is there with its kind under its
// parent, and row templates are hidden.
#include "ContentTables.h"

#include "engine/layout.h"
#include "engine/testing/test_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class LayoutContent : public ::testing::Test {
protected:
    engine::TestDriver driver;
    void SetUp() override { engine::ClearLayoutCache(); }
};

TEST_F(LayoutContent, WarLayoutsHoldEveryWidgetTheScreensLookUp) {
    auto rows = tables::ReadTable("war_layout_widgets.tsv");
    ASSERT_GT(rows.size(), 300u) << "the widget table is missing or cut short";
    std::map<std::string, engine::NodePtr> layouts;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 4u) << "malformed table row starting " << row[0];
        const std::string& file = row[0];
        const std::string& path = row[1];
        const std::string& kind = row[2];
        const bool isTemplate = row[3] == "1";
        auto it = layouts.find(file);
        if (it == layouts.end()) {
            it = layouts.emplace(file, engine::LoadLayout(file)).first;
            if (!it->second) ADD_FAILURE() << file << " cannot be loaded";
        }
        engine::Node* root = it->second.get();
        if (!root) continue;
        engine::Node* n = root->findByPath(path);
        if (!n) {
            ADD_FAILURE() << file << ": no widget at " << path;
            continue;
        }
        EXPECT_TRUE(tables::IsKind(n, kind)) << file << ": " << path << " is not a " << kind;
        if (isTemplate) {
            EXPECT_FALSE(n->isVisible()) << file << ": the row template " << path << " is shown";
        }
    }
}

// A node's children hold no two of the same name: a look-up by name path
// finds the first one, so a repeated name hides the second widget.
void ExpectUniqueNames(const std::string& file, engine::Node* n, const std::string& path) {
    std::map<std::string, int> seen;
    for (const auto& c : n->getChildren()) {
        if (c->getName().empty()) continue;
        EXPECT_EQ(++seen[c->getName()], 1) << file << ": two widgets named " << path << c->getName();
        ExpectUniqueNames(file, c.get(), path + c->getName() + "/");
    }
}

TEST_F(LayoutContent, NoWarLayoutRepeatsANameUnderOneParent) {
    std::map<std::string, bool> files;
    for (const auto& row : tables::ReadTable("war_layout_widgets.tsv")) files[row[0]] = true;
    for (const auto& [file, unused] : files) {
        engine::NodePtr root = engine::LoadLayout(file);
        if (root) ExpectUniqueNames(file, root.get(), "");
    }
}

} // namespace
