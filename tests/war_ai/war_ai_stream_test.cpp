// Recorded wars of computer powers only (two against two, four against four)
// replay to the end with the replay tool's runner, give the checked-in
// per-frame digests of the canonical dump, and show real play: cities change
// hands between the teams, battles open and close, and one team wins before
// the frame limit of the recording.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AiWarStream.h"
#include "WarStream.h"
#include "data/XmlManager.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"

// Names the scenario in the test output.
void PrintTo(const AiWarScenario& scenario, std::ostream* out) { *out << scenario.name; }

namespace {

std::string SourceDir() {
    const char* dir = std::getenv("MARCHFOLD_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What an onlooker of the war saw, frame by frame.
struct Watched {
    int32_t frames = 0;
    int32_t captures = 0;  // map cities taken by the other team
    size_t battlefieldsOpened = 0;
    size_t battlefieldsClosed = 0;
    int32_t reportedWinner = -1;        // the team the client reported (1013)
    std::map<int32_t, int32_t> states;  // power id to final state
    std::map<int32_t, int32_t> mapCitiesByTeam;
    bool ended = false;                 // the war-over record was posted
};

Watched Watch(const std::vector<char>& stream) {
    Watched watched;
    WarManager manager;
    manager.SetRequestSender([&watched](const Sm_w& request) {
        if (watched.reportedWinner < 0) watched.reportedWinner = ReportedWinner(request);
    });
    manager.SetRecordHandler([&watched](const WarRecords& records) {
        records.ForEach([&watched](uint32_t busCode, const int32_t* words, size_t) {
            if (busCode == war::kBusFrameEvent && words[0] == war::FE_WarOver) watched.ended = true;
        });
    });
    std::map<int32_t, int32_t> teamOfCity;
    WarStreamResult result = ReadWarStream(stream.data(), stream.size(), [&](int32_t type, Sm_r& body) {
        WarObject* before = manager.Get();
        const int32_t frame = before ? before->frameNum : 0;
        manager.News(type, body);
        WarObject* war = manager.Get();
        if (!war || war->frameNum == frame) return;
        watched.frames = war->frameNum;
        for (const auto& [id, city] : war->Cities()) {
            if (city.founded || !city.power) continue;
            auto known = teamOfCity.find(id);
            if (known != teamOfCity.end() && known->second != city.power->team && city.power->team != 2 &&
                known->second != 2)
                ++watched.captures;
            teamOfCity[id] = city.power->team;
        }
    });
    EXPECT_TRUE(result.ok) << result.error << " at byte " << result.offset;
    if (WarObject* war = manager.Get()) {
        watched.battlefieldsOpened = war->battlefields.size();
        watched.battlefieldsClosed = war->battlefields.size() - war->BattlefieldIndex().size();
        for (const auto& [id, power] : war->powers) watched.states[id] = power.state;
        for (const auto& [id, city] : war->Cities())
            if (!city.founded && city.power) watched.mapCitiesByTeam[city.power->team] += 1;
    }
    return watched;
}

class AiStreamTest : public ::testing::TestWithParam<AiWarScenario> {
protected:
    static void SetUpTestSuite() {
        XmlManager::Instance()->SetReportSink([](const std::string&) {});
        XmlLoadResult loaded = XmlManager::Instance()->LoadFromFolder(SourceDir() + "/res");
        ASSERT_TRUE(loaded.ok) << loaded.message;
    }
    static void TearDownTestSuite() { XmlManager::Instance()->Reset(); }

    std::vector<char> Stream() const {
        const std::string bytes = ReadText(SourceDir() + "/tests/war_ai/streams/" + GetParam().name + ".stream");
        return std::vector<char>(bytes.begin(), bytes.end());
    }
};

TEST_P(AiStreamTest, ReplaysToTheGoldenDigests) {
    const std::vector<char> stream = Stream();
    ASSERT_FALSE(stream.empty());
    const std::vector<std::string> golden =
        Lines(ReadText(SourceDir() + "/tests/war_ai/golden/" + GetParam().name + ".digest"));
    const std::vector<std::string> digests = Lines(DigestStream(stream, GetParam().digestEvery));
    ASSERT_FALSE(golden.empty());
    for (size_t i = 0; i < std::min(golden.size(), digests.size()); ++i)
        ASSERT_EQ(digests[i], golden[i]) << "first difference at line " << i + 1
                                         << " (record again with war_ai_record after a deliberate change)";
    EXPECT_EQ(digests.size(), golden.size());
}

TEST_P(AiStreamTest, ShowsRealPlayAndEndsDecided) {
#ifdef MARCHFOLD_SANITIZED_BUILD
    // The digests above pin the same play in this build; one replay is enough here.
    GTEST_SKIP() << "the sanitizer build checks the digests only";
#endif
    const Watched watched = Watch(Stream());
    // The recording stops ticking when a client reports the war decided, and
    // at the frame limit otherwise: these wars are decided well before it.
    EXPECT_LT(watched.frames, GetParam().frameLimit);
    ASSERT_TRUE(watched.reportedWinner == 0 || watched.reportedWinner == 1);
    EXPECT_TRUE(watched.ended);
    EXPECT_EQ(watched.mapCitiesByTeam.count(1 - watched.reportedWinner), 0u);
    EXPECT_GT(watched.mapCitiesByTeam.at(watched.reportedWinner), 0);
    EXPECT_GE(watched.captures, 3);
    EXPECT_GE(watched.battlefieldsOpened, 10u);
    EXPECT_GE(watched.battlefieldsClosed, 10u);
    // The server's results: the winners won, the others lost; the neutral power keeps playing.
    for (const auto& [id, state] : watched.states) {
        if (id == WarObject::kNeutralPower) continue;
        const int32_t team = id <= static_cast<int32_t>(GetParam().levels.size() / 2) ? 0 : 1;
        EXPECT_EQ(state, team == watched.reportedWinner ? 4 : 5) << "power " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(ComputerWars, AiStreamTest, ::testing::ValuesIn(AiWarScenarios()),
                         [](const ::testing::TestParamInfo<AiWarScenario>& info) { return info.param.name; });

}  // namespace
