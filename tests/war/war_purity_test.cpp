// The war code must compute the same war on every client: it includes no
// engine or screen header and uses no clock, no local random source, no
// unordered container and no pointer-keyed ordering.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `word` followed by optional blanks and "(" occurs as a whole word.
bool CallsFunction(const std::string& source, const std::string& word) {
    for (size_t at = source.find(word); at != std::string::npos; at = source.find(word, at + 1)) {
        if (at > 0 && IsWordChar(source[at - 1])) continue;
        size_t next = at + word.size();
        while (next < source.size() && source[next] == ' ') ++next;
        if (next < source.size() && source[next] == '(') return true;
    }
    return false;
}

// The headers a source includes, as written between the quotes or brackets.
std::vector<std::string> Includes(const std::string& source) {
    std::vector<std::string> headers;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line[hash] != '#') continue;
        size_t word = line.find("include", hash);
        if (word == std::string::npos) continue;
        size_t open = line.find_first_of("\"<", word);
        size_t close = open == std::string::npos ? open : line.find_first_of("\">", open + 1);
        if (close != std::string::npos) headers.push_back(line.substr(open + 1, close - open - 1));
    }
    return headers;
}

// Whether an ordered map or set is keyed by a pointer type.
bool HasPointerKey(const std::string& source) {
    for (const char* container : {"std::map<", "std::set<", "std::multimap<", "std::multiset<"}) {
        for (size_t at = source.find(container); at != std::string::npos; at = source.find(container, at + 1)) {
            size_t start = at + std::string(container).size();
            size_t end = source.find_first_of(",>", start);
            if (end != std::string::npos && source.substr(start, end - start).find('*') != std::string::npos)
                return true;
        }
    }
    return false;
}

std::vector<std::string> Faults(const std::string& source) {
    std::vector<std::string> faults;
    for (const std::string& header : Includes(source)) {
        if (StartsWith(header, "engine/") || StartsWith(header, "SDL")) faults.push_back("engine header " + header);
        for (const char* screens : {"war_view/", "account/", "rooms/", "monarch/", "common_ui/"})
            if (StartsWith(header, screens) && !StartsWith(header, "war_view/presets/"))
                faults.push_back("screen header " + header);
        if (StartsWith(header, "app/") && header != "app/MainEvent.h" && header != "app/TransmitterNews.h" &&
            !StartsWith(header, "app/Extern"))
            faults.push_back("application header " + header);
        for (const char* forbidden : {"chrono", "ctime", "time.h", "sys/time.h", "random", "unordered_map", "unordered_set"})
            if (header == forbidden) faults.push_back("header <" + header + ">");
    }
    for (const char* call : {"time", "rand", "srand", "gettimeofday", "clock", "externGetTimeSec", "externGetTimeMsce"})
        if (CallsFunction(source, call)) faults.push_back(std::string("call to ") + call);
    if (source.find("unordered_") != std::string::npos) faults.push_back("unordered container");
    if (source.find("random_device") != std::string::npos) faults.push_back("random device");
    if (HasPointerKey(source)) faults.push_back("pointer-keyed order");
    return faults;
}

TEST(WarPurity, TheCheckFindsEachFault) {
    const std::string bad =
        "#include \"engine/node.h\"\n#include <chrono>\n#include \"war_view/GameScene.h\"\n"
        "std::unordered_map<int, int> a; std::map<WarCity*, int> b; int c = rand ();\n";
    EXPECT_EQ(Faults(bad).size(), 6u);
    const std::string good =
        "#include \"war_view/presets/CommonGame.h\"\n#include \"app/ExternGeometry.h\"\n"
        "std::map<int32_t, WarCity> cities; int32_t WarRand(); int frameTime(int);\n";
    EXPECT_TRUE(Faults(good).empty());
}

TEST(WarPurity, NoEngineScreensClockRandomOrUnorderedContainers) {
    const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    size_t checked = 0;
    for (const char* folder : {"src/war", "src/war_view/presets"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (const std::string& fault : Faults(text.str())) ADD_FAILURE() << entry.path() << ": " << fault;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10u);
}

}  // namespace
