// The war code must compute the same war on every client: it includes no
// engine or screen header and uses no clock, no local random source, no
// unordered container and no pointer-keyed ordering. The simulation itself
// also reads no network message, posts nothing on the application's event bus
// and reaches no process-wide instance: what it runs from is handed to it, so
// that many wars run side by side. Only its session layer (session/) talks to
// the network and the application.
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

enum class Layer { Simulation, Session };

std::vector<std::string> Faults(const std::string& source, Layer layer) {
    std::vector<std::string> faults;
    const bool session = layer == Layer::Session;
    for (const std::string& header : Includes(source)) {
        if (StartsWith(header, "engine/") || StartsWith(header, "SDL")) faults.push_back("engine header " + header);
        for (const char* screens : {"war_view/", "account/", "rooms/", "monarch/", "common_ui/"})
            if (StartsWith(header, screens)) faults.push_back("screen header " + header);
        const bool bus =
            header == "app/MainEvent.h" || header == "app/TransmitterNews.h" || header == "app/EventCode.h";
        if (StartsWith(header, "app/") && !StartsWith(header, "app/Extern") && !(session && bus))
            faults.push_back("application header " + header);
        if (StartsWith(header, "net/") && !session) faults.push_back("network header " + header);
        if (StartsWith(header, "war/session/") && !session) faults.push_back("session header " + header);
        for (const char* forbidden : {"chrono", "ctime", "time.h", "sys/time.h", "random", "unordered_map", "unordered_set"})
            if (header == forbidden) faults.push_back("header <" + header + ">");
    }
    for (const char* call : {"time", "rand", "srand", "gettimeofday", "clock", "externGetTimeSec", "externGetTimeMsce"})
        if (CallsFunction(source, call)) faults.push_back(std::string("call to ") + call);
    if (source.find("unordered_") != std::string::npos) faults.push_back("unordered container");
    if (source.find("random_device") != std::string::npos) faults.push_back("random device");
    if (HasPointerKey(source)) faults.push_back("pointer-keyed order");
    if (!session && source.find("::Instance()") != std::string::npos) faults.push_back("process-wide instance");
    return faults;
}

TEST(WarPurity, TheCheckFindsEachFault) {
    const std::string bad =
        "#include \"engine/node.h\"\n#include <chrono>\n#include \"war_view/GameScene.h\"\n"
        "std::unordered_map<int, int> a; std::map<WarCity*, int> b; int c = rand ();\n";
    EXPECT_EQ(Faults(bad, Layer::Session).size(), 6u);
    const std::string good =
        "#include \"war/CommonGame.h\"\n#include \"app/ExternGeometry.h\"\n"
        "std::map<int32_t, WarCity> cities; int32_t WarRand(); int frameTime(int);\n";
    EXPECT_TRUE(Faults(good, Layer::Simulation).empty());
    // What the session layer may do and the simulation may not.
    const std::string wired =
        "#include \"net/Sm_r.h\"\n#include \"app/MainEvent.h\"\n#include \"app/EventCode.h\"\n"
        "#include \"war/session/WarManager.h\"\n"
        "void Post() { MainEvent::Instance()->AddNews(EventCode::SwitchToGameScene); }\n";
    EXPECT_TRUE(Faults(wired, Layer::Session).empty());
    EXPECT_EQ(Faults(wired, Layer::Simulation).size(), 5u);
}

TEST(WarPurity, NoEngineScreensClockRandomOrUnorderedContainers) {
    const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const fs::path war = fs::path(root) / "src/war";
    size_t checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(war)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") continue;
        const bool session = entry.path().parent_path().filename() == "session";
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& fault : Faults(text.str(), session ? Layer::Session : Layer::Simulation))
            ADD_FAILURE() << entry.path() << ": " << fault;
        ++checked;
    }
    EXPECT_GT(checked, 10u);
}

}  // namespace
