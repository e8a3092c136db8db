// war_ai_record: records the computer-power wars of the tests and writes
// their streams and golden digests. Run it after a deliberate change of the
// war rules, then review the diff of the golden files.
//   war_ai_record --res DIR --out DIR [scenario name ...]
// or, to try a war before adding it to the scenarios:
//   war_ai_record --res DIR --out DIR --try PATTERN LEVEL,LEVEL,... SEED FRAME_LIMIT
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "AiWarStream.h"
#include "data/XmlManager.h"

namespace {

bool Write(const std::string& path, const char* bytes, size_t size) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes, static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

// A scenario from the command line, named "try".
bool ParseTry(char** argv, AiWarScenario& scenario) {
    scenario.name = "try";
    scenario.patternId = std::atoi(argv[0]);
    std::stringstream levels(argv[1]);
    for (std::string level; std::getline(levels, level, ',');) scenario.levels.push_back(std::atoi(level.c_str()));
    scenario.tableSeed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    scenario.frameLimit = std::atoi(argv[3]);
    scenario.digestEvery = 1;
    return scenario.patternId > 0 && scenario.levels.size() >= 2 && scenario.frameLimit > 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string res, out;
    std::vector<std::string> names;
    std::vector<AiWarScenario> tried;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--res" || arg == "--out") && i + 1 < argc) (arg == "--res" ? res : out) = argv[++i];
        else if (arg == "--try" && i + 4 < argc && tried.empty()) {
            tried.emplace_back();
            if (!ParseTry(argv + i + 1, tried.back())) res.clear();
            i += 4;
        } else names.push_back(arg);
    }
    if (res.empty() || out.empty()) {
        std::fprintf(stderr,
                     "usage: war_ai_record --res DIR --out DIR [scenario name ...]\n"
                     "       war_ai_record --res DIR --out DIR --try PATTERN LEVEL,LEVEL,... SEED FRAME_LIMIT\n");
        return 2;
    }
    XmlManager::Instance()->SetReportSink([](const std::string&) {});
    XmlLoadResult loaded = XmlManager::Instance()->LoadFromFolder(res);
    if (!loaded.ok) {
        std::fprintf(stderr, "war_ai_record: cannot load the data under %s: %s\n", res.c_str(), loaded.message.c_str());
        return 1;
    }
    for (const AiWarScenario& scenario : tried.empty() ? AiWarScenarios() : tried) {
        bool wanted = names.empty() || !tried.empty();
        for (const std::string& name : names) wanted = wanted || name == scenario.name;
        if (!wanted) continue;
        AiWarRecording recording = RecordAiWar(scenario);
        std::string digests = DigestStream(recording.stream, scenario.digestEvery);
        if (!Write(out + "/streams/" + scenario.name + ".stream", recording.stream.data(), recording.stream.size()) ||
            !Write(out + "/golden/" + scenario.name + ".digest", digests.data(), digests.size())) {
            std::fprintf(stderr, "war_ai_record: cannot write under %s\n", out.c_str());
            return 1;
        }
        std::printf("%s: %d frames, %s, %zu stream bytes\n", scenario.name.c_str(), recording.frames,
                    recording.winningTeam < 0 ? "frame limit" : recording.winningTeam == 0 ? "team 0 won" : "team 1 won",
                    recording.stream.size());
    }
    return 0;
}
