// The war code must compute the same war on every client: it includes no
// engine or screen header and uses no clock, no local random source, no
// unordered container and no pointer-keyed ordering.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    const char* what;
    std::regex pattern;
};

std::vector<fs::path> SourcesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".h" || extension == ".cpp") files.push_back(entry.path());
    }
    return files;
}

TEST(WarPurity, NoEngineScreensClockRandomOrUnorderedContainers) {
    const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const Rule rules[] = {
        {"an engine header", std::regex(R"(#\s*include\s*[<"](engine/|SDL))")},
        {"a screen header", std::regex(R"(#\s*include\s*"(war_view/(?!presets/)|account/|rooms/|monarch/|common_ui/))")},
        {"an app header other than the bus and helpers",
         std::regex(R"(#\s*include\s*"app/(?!(MainEvent|TransmitterNews|Extern\w*)\.h"))")},
        {"the clock", std::regex(R"(<chrono>|<ctime>|<time\.h>|\btime\s*\(|gettimeofday|externGetTime)")},
        {"a local random source", std::regex(R"(\brand\s*\(|\bsrand\b|<random>|random_device)")},
        {"an unordered container", std::regex(R"(unordered_)")},
        {"a pointer-keyed order", std::regex(R"(std::(map|set|multimap|multiset)<\s*[\w:]+\s*\*)")},
    };
    size_t checked = 0;
    for (const char* folder : {"src/war", "src/war_view/presets"}) {
        for (const fs::path& file : SourcesUnder(fs::path(root) / folder)) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (const Rule& rule : rules)
                EXPECT_FALSE(std::regex_search(source, rule.pattern)) << file << " uses " << rule.what;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10u);
}

}  // namespace
