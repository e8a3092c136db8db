// The replay tool: recorded streams replayed against their golden dumps, the
// same stream replayed twice, the line filter, and the tool's exit status.
//
// Golden files under streams/: NAME.stream (the recorded frames), NAME.dump
// (the full lines the case prints) and NAME.digests (one line per frame:
// frame number and a 64-bit FNV-1a digest of the whole dump line). Run the
// tests with MARCHFOLD_UPDATE_GOLDEN=1 to write them again after a deliberate
// change of the rules, then review the diff.
#include <sys/wait.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "SessionFixture.h"
#include "WarReplay.h"
#include "WarStream.h"
#include "WarStreamGen.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"
#include "war/session/WarMessages.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string& path) {
    std::vector<char> bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Updating() {
    const char* flag = std::getenv("MARCHFOLD_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

struct Replayed {
    std::vector<std::string> lines;
    WarStreamResult result;
};

Replayed Replay(const std::vector<char>& stream, WarReplayOptions options) {
    Replayed out;
    WarReplay replay(options, [&out](const std::string& line) { out.lines.push_back(line); });
    out.result = replay.Run(stream.data(), stream.size());
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// One digest line per dump line: "frameNum digest" (the start line is "start").
std::string Digests(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        const bool start = line.rfind("{\"at\":\"start\"", 0) == 0;
        size_t at = line.find("\"frameNum\":") + 11;
        std::string frame = start ? "start" : line.substr(at, line.find(',', at) - at);
        char digest[32];
        std::snprintf(digest, sizeof digest, "%016" PRIx64, Fnv1a(line));
        text += frame + " " + digest + "\n";
    }
    return text;
}

// A recorded case: how its stream was made, and which lines its golden dump keeps.
struct RecordedCase {
    const char* name;
    int32_t every;  // lines of the full golden dump
    WarScenario (*scenario)();
    std::vector<char> (*handMade)();  // instead of a scenario
};

WarScenario Skirmish() {
    WarScenario s;
    s.patternId = 1;
    s.userId = SessionTest::kUserId;
    s.randTable = GenerateRandTable(101, 600);
    s.powers = {HumanPower(1, SessionTest::kUserId, 0), HumanPower(2, 9002, 1, 20, {103, 104, 105}),
                ComputerPower(3, 0), ComputerPower(4, 1, 20)};
    s.frames = 600;
    s.seed = 42;
    s.ordersPerMille = 350;
    s.invalidPerMille = 60;
    return s;
}

WarScenario Mirror() {
    WarScenario s;
    s.patternId = 2;
    s.userId = 9003;  // a player on team 1 this time
    s.randTable = GenerateRandTable(7, 257);
    s.powers = {ComputerPower(1, 0, 20), HumanPower(2, 9003, 1, 10, {101, 102, 103, 104})};
    s.frames = 450;
    s.seed = 9;
    s.ordersPerMille = 500;
    return s;
}

WarScenario Allies() {
    // Three computer powers per team: the month ticks rebalance their cities.
    WarScenario s;
    s.patternId = 6;
    s.userId = SessionTest::kUserId;
    s.randTable = GenerateRandTable(33, 800);
    s.powers = {HumanPower(1, SessionTest::kUserId, 0), ComputerPower(2, 0), ComputerPower(3, 0),
                ComputerPower(4, 1), ComputerPower(5, 1), ComputerPower(6, 1, 0, 0)};
    s.frames = 420;
    s.seed = 5;
    return s;
}

// Every message kind by hand: keep-alives, a message the war ignores, orders
// good and bad, a held tick, a departure, the results and ticks after the end.
std::vector<char> Messages() {
    WarStreamWriter w;
    w.KeepAlive();
    w.Setup(3, 4, 200, 1);
    w.RandTable({5, -7, 300, 12, -32768, 32767, 99, 1, 0, 64});
    w.Powers({HumanPower(1, SessionTest::kUserId, 0, 10, {101}), HumanPower(2, 9002, 1, 0, {104, 105})});
    w.Raw(103, std::string("\x02\x00hi", 4));
    w.Start();
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 1) {
            w.Order(1, {103, 2, 100});
            w.Order(1, {101, 2, 10});
            w.Order(2, {101, 2, 0});  // not its city
            w.Order(1, {120, 2, 1, 1, 0, 1, 101004, 2, 100, 1000});  // 1000 % counts as 100 %
        }
        if (frame == 5) w.Order(1, {104, 2, 0});
        if (frame == 8) w.Hold(1);
        if (frame == 12) w.KeepAlive();
        if (frame == 20) w.PowerLeft(2);
        if (frame == 30) w.Result({{1, 4}, {2, 5}});
        if (frame % 2) w.Tick();
        else w.Hold(0);
    }
    return w.Bytes();
}

const RecordedCase kCases[] = {
    {"skirmish", 150, Skirmish, nullptr},
    {"mirror", 150, Mirror, nullptr},
    {"allies", 200, Allies, nullptr},
    {"messages", 1, nullptr, Messages},
};

std::string StreamPath(const RecordedCase& c) { return SessionStreamDir() + "/" + c.name + ".stream"; }

// The player whose view a case was recorded for.
int32_t ViewerOf(const RecordedCase& c) { return c.scenario ? c.scenario().userId : SessionTest::kUserId; }

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { LoadSessionData(); }
    void TearDown() override { DrainWarRecords(); }
};

TEST_F(ReplayTest, RecordedStreamsGiveTheirGoldenDumps) {
    for (const RecordedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string base = SessionStreamDir() + "/" + c.name;
        if (Updating()) {
            std::vector<char> made = c.scenario ? GenerateWarStream(c.scenario()) : c.handMade();
            WriteBytes(base + ".stream", std::string(made.begin(), made.end()));
        }
        std::vector<char> stream = ReadBytes(base + ".stream");
        ASSERT_FALSE(stream.empty());
        WarReplayOptions options;
        options.userId = ViewerOf(c);
        Replayed all = Replay(stream, options);
        ASSERT_TRUE(all.result.ok) << all.result.error;
        options.every = c.every;
        Replayed some = Replay(stream, options);
        if (Updating()) {
            WriteBytes(base + ".digests", Digests(all.lines));
            WriteBytes(base + ".dump", Joined(some.lines));
        }
        EXPECT_EQ(Digests(all.lines), ReadText(base + ".digests"));
        EXPECT_EQ(Joined(some.lines), ReadText(base + ".dump"));
    }
}

TEST_F(ReplayTest, TheGeneratorsOwnWarTakesEveryPartOfALongRandomTable) {
    // A table longer than one frame holds goes out in parts; the generator
    // plays its own copy of the war to choose orders for the powers' own
    // cities, and that copy must take every part, or its cities are another
    // war's.
    WarScenario s = Skirmish();
    s.randTable = GenerateRandTable(101, 60001);
    s.frames = 300;
    s.ordersPerMille = 1000;
    s.invalidPerMille = 0;
    s.extras = false;
    const std::vector<char> stream = GenerateWarStream(s);
    WarManager manager;
    manager.SetUserId(s.userId);
    manager.SetRecordHandler([](const WarRecords&) {});
    int cityOrders = 0, foreign = 0;
    ReadWarStream(stream.data(), stream.size(), [&](int32_t type, Sm_r& body) {
        if (type == net::ToClient::kWarOrder && manager.Get()) {
            Sm_r copy = body;
            WarRelayedOrder order;
            if (ReadWarRelayedOrder(copy, order) && order.data.size() >= 2 && order.data[0] >= 101 &&
                order.data[0] <= 104) {
                ++cityOrders;
                const WarCity* city = manager.Get()->GetCity(order.data[1]);
                if (!city || !city->power || city->power->id != order.powerId) ++foreign;
            }
        }
        manager.News(type, body);
    });
    EXPECT_GT(cityOrders, 50);
    EXPECT_EQ(foreign, 0) << "of " << cityOrders << " city orders";
}

TEST_F(ReplayTest, SameStreamReplayedTwiceGivesTheSameDump) {
    std::vector<char> stream = ReadBytes(StreamPath(kCases[0]));
    WarReplayOptions options;
    options.userId = SessionTest::kUserId;
    Replayed first = Replay(stream, options);
    Replayed second = Replay(stream, options);
    ASSERT_GT(first.lines.size(), 600u);
    EXPECT_EQ(first.lines, second.lines);
}

// The whole frames of a stream, each as its own bytes (keep-alives included).
std::vector<std::vector<char>> Frames(const std::vector<char>& stream) {
    std::vector<std::vector<char>> frames;
    for (size_t at = 0; at + 2 <= stream.size();) {
        const size_t length =
            static_cast<uint8_t>(stream[at]) | static_cast<size_t>(static_cast<uint8_t>(stream[at + 1])) << 8;
        if (length < 2 || at + length > stream.size()) break;
        frames.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                            stream.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return frames;
}

// A dump line cut into what comes before its events, its events, its
// requests and the end: {"at"... "events":[EVENTS],"sent":[SENT]}.
struct LineParts {
    std::string head, events, sent;
};
LineParts Parts(const std::string& line) {
    const size_t events = line.find("\"events\":[") + 10;
    const size_t sent = line.rfind("],\"sent\":[");
    return {line.substr(0, events), line.substr(events, sent - events), line.substr(sent + 10, line.size() - sent - 13)};
}
std::string Joined(const std::string& a, const std::string& b) { return a.empty() || b.empty() ? a + b : a + "," + b; }

TEST_F(ReplayTest, WarsSteppedSideBySideGiveTheDumpsTheyGiveAlone) {
    struct Stepped {
        std::vector<std::vector<char>> frames;
        std::vector<std::string> lines;
        std::unique_ptr<WarReplay> replay;
    };
    std::vector<Stepped> wars;
    wars.reserve(std::size(kCases));  // each replay writes into its own entry
    for (const RecordedCase& c : kCases) {
        const std::vector<char> stream = ReadBytes(StreamPath(c));
        WarReplayOptions options;
        options.userId = ViewerOf(c);
        Stepped& war = wars.emplace_back();
        war.frames = Frames(stream);
        war.replay = std::make_unique<WarReplay>(options, [&war](const std::string& line) { war.lines.push_back(line); });
    }
    // One frame of each war in turn, until every stream is used up.
    for (size_t step = 0;; ++step) {
        bool fed = false;
        for (Stepped& war : wars) {
            if (step >= war.frames.size()) continue;
            ASSERT_TRUE(war.replay->Run(war.frames[step].data(), war.frames[step].size()).ok);
            fed = true;
        }
        if (!fed) break;
    }
    // Alone, each gives its golden digests (RecordedStreamsGiveTheirGoldenDumps).
    for (size_t i = 0; i < wars.size(); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_GT(wars[i].lines.size(), 40u);
        EXPECT_EQ(Digests(wars[i].lines), ReadText(SessionStreamDir() + "/" + kCases[i].name + ".digests"));
    }
}

TEST_F(ReplayTest, ManyWarsShareOneSetOfTablesAndPresetsAndKeepTheirOwnRecords) {
    // As a server would hold them: four wars of every recorded stream on one
    // set of tables and presets, each with its own record buffer, fed one
    // message each in turn through the session's decoding. Each ends in the
    // state its stream's replay ends in and posts what it posts alone.
    const WarTables tables(*XmlManager::Instance());
    const CommonGame& presets = *CommonGame::Instance();
    struct Served {
        const RecordedCase* recorded = nullptr;
        std::vector<std::vector<char>> frames;
        WarRecords records;
        std::unique_ptr<WarObject> war;
        uint64_t recordDigest = 14695981039346656037ull;
    };
    auto feed = [&](Served& served, const std::vector<char>& frame) {
        ReadWarStream(frame.data(), frame.size(), [&](int32_t type, Sm_r& body) {
            if (type == net::ToClient::kWarSetup) {
                served.war = std::make_unique<WarObject>(WarContext{&tables, &presets, &served.records});
                served.war->warId = body.ReadBuff32();
                served.war->patternId = body.ReadBuff32();
                served.war->framePeriod = body.ReadBuff32();
                served.war->warKind = body.ReadBuff32();
            } else if (served.war) {
                ApplyWarMessage(*served.war, type, body, ViewerOf(*served.recorded));
            }
        });
        served.records.ForEach([&served](uint32_t busCode, const int32_t* words, size_t count) {
            for (int64_t value : {int64_t{busCode}, static_cast<int64_t>(count)})
                served.recordDigest = (served.recordDigest ^ static_cast<uint64_t>(value)) * 1099511628211ull;
            for (size_t i = 0; i < count; ++i)
                served.recordDigest = (served.recordDigest ^ static_cast<uint32_t>(words[i])) * 1099511628211ull;
        });
        served.records.clear();
    };
    auto stateOf = [](const WarObject& war) {
        std::string line;
        AppendWarDumpLine(war, WarDumpInput{"frame", false, nullptr, nullptr}, line);
        return Parts(line).head;
    };
    std::vector<std::unique_ptr<Served>> wars;
    for (int copy = 0; copy < 4; ++copy) {
        for (const RecordedCase& c : kCases) {
            auto served = std::make_unique<Served>();
            served->recorded = &c;
            served->frames = Frames(ReadBytes(StreamPath(c)));
            wars.push_back(std::move(served));
        }
    }
    for (size_t step = 0;; ++step) {
        bool fed = false;
        for (auto& served : wars) {
            if (step >= served->frames.size()) continue;
            feed(*served, served->frames[step]);
            fed = true;
        }
        if (!fed) break;
    }
    for (const RecordedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Served alone;
        alone.recorded = &c;
        alone.frames = Frames(ReadBytes(StreamPath(c)));
        for (const std::vector<char>& frame : alone.frames) feed(alone, frame);
        WarReplayOptions options;
        options.userId = ViewerOf(c);
        options.from = alone.war->frameNum;  // the start line and the last frame's
        const std::vector<std::string> replayed = Replay(ReadBytes(StreamPath(c)), options).lines;
        for (const auto& served : wars) {
            if (served->recorded != &c) continue;
            ASSERT_NE(served->war, nullptr);
            EXPECT_EQ(served->recordDigest, alone.recordDigest);
            EXPECT_EQ(stateOf(*served->war), stateOf(*alone.war));
        }
        EXPECT_EQ(stateOf(*alone.war), Parts(replayed.back()).head);
    }
}

TEST_F(ReplayTest, FilterKeepsTheStartLineAndTheChosenFramesWithEverythingSinceTheLineBefore) {
    std::vector<char> stream = ReadBytes(StreamPath(kCases[3]));
    WarReplayOptions options;
    options.userId = SessionTest::kUserId;
    Replayed all = Replay(stream, options);
    options.from = 10;
    options.every = 5;
    Replayed some = Replay(stream, options);
    // The start, then frames 10, 15, ... of the 40 frames that ran (the held
    // tick ran none); each carries the records and requests of the frames
    // since the line before it.
    std::vector<std::string> expected = {all.lines[0]};
    LineParts since;
    bool carried = false;
    for (size_t frame = 1; frame < all.lines.size(); ++frame) {
        const LineParts own = Parts(all.lines[frame]);
        since.events = Joined(since.events, own.events);
        since.sent = Joined(since.sent, own.sent);
        if (frame < 10 || frame % 5 != 0) {
            carried = carried || !own.events.empty();
            continue;
        }
        expected.push_back(own.head + since.events + "],\"sent\":[" + since.sent + "]}\n");
        since = LineParts();
    }
    EXPECT_TRUE(carried);  // frames not printed did post records
    EXPECT_EQ(some.lines, expected);
    EXPECT_EQ(all.lines.size(), 41u);
    // Roads are printed on the start line only; frames print null.
    EXPECT_NE(all.lines[0].find("\"lines\":[["), std::string::npos);
    EXPECT_NE(all.lines[1].find("\"lines\":null"), std::string::npos);
}

// The tool itself, run as a program.
class ReplayToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("marchfold-replay-test-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    int Run(const std::string& arguments, const std::string& outName = "") {
        std::string command = std::string(MARCHFOLD_REPLAY_EXE) + " " + arguments;
        if (!outName.empty()) command += " --out " + (folder / outName).string();
        command += " >" + (folder / "stdout").string() + " 2>" + (folder / "stderr").string();
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Common(const std::string& stream) {
        return "--res " + SessionDataDir() + " --user " + std::to_string(SessionTest::kUserId) + " --in " + stream;
    }
    std::string Written(const std::string& stream, const std::string& bytes) {
        std::string path = (folder / stream).string();
        WriteBytes(path, bytes);
        return path;
    }

    fs::path folder;
};

TEST_F(ReplayToolTest, WholeStreamPrintsTheGoldenDumpAndExitsZero) {
    ASSERT_EQ(Run(Common(StreamPath(kCases[3])), "dump"), 0);
    EXPECT_EQ(ReadText((folder / "dump").string()), ReadText(SessionStreamDir() + "/messages.dump"));
    EXPECT_EQ(ReadText((folder / "stderr").string()), "");
}

TEST_F(ReplayToolTest, AStreamThatCannotBeReadExitsOneAndSaysSo) {
    for (const std::string& in : {(folder / "missing.stream").string(), folder.string()}) {
        EXPECT_EQ(Run(Common(in)), 1) << in;
        EXPECT_EQ(ReadText((folder / "stderr").string()), "marchfold-replay: cannot read " + in + "\n") << in;
    }
}

TEST_F(ReplayToolTest, BrokenStreamsExitOneAfterWritingWhatRan) {
    std::vector<char> whole = ReadBytes(StreamPath(kCases[3]));
    const std::string good(whole.begin(), whole.end());
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut inside a frame", good.substr(0, good.size() - 1)},
        {"cut inside a length field", good + std::string("\x09", 1)},
        {"length field 0", good + std::string("\x00\x00\x09\x04", 4)},
        {"length field 1", good + std::string("\x01\x00", 2)},
    };
    const std::string expected = ReadText(SessionStreamDir() + "/messages.dump");
    for (const Case& c : cases) {
        EXPECT_EQ(Run(Common(Written("broken", c.bytes)), "dump"), 1) << c.what;
        EXPECT_NE(ReadText((folder / "stderr").string()), "") << c.what;
        std::string dump = ReadText((folder / "dump").string());
        // Everything up to the break was written: all but the last line when the
        // last tick itself is cut, the whole dump otherwise.
        EXPECT_EQ(expected.compare(0, dump.size(), dump), 0) << c.what;
        EXPECT_GT(dump.size(), expected.size() / 2) << c.what;
    }
}

TEST_F(ReplayToolTest, UnreadableInputsAndBadArguments) {
    EXPECT_EQ(Run(Common((folder / "missing.stream").string())), 1);
    EXPECT_EQ(Run("--res " + (folder / "nowhere").string() + " --user 1 --in " + StreamPath(kCases[3])), 1);
    EXPECT_EQ(Run(Common(StreamPath(kCases[3])) + " --every 0"), 2);
    EXPECT_EQ(Run("--res " + SessionDataDir() + " --in " + StreamPath(kCases[3])), 2);  // no user
    EXPECT_EQ(Run(Common(StreamPath(kCases[3])) + " --unknown 3"), 2);
}

TEST_F(ReplayToolTest, BenchReportsFramesAndSpeed) {
    ASSERT_EQ(Run(Common(StreamPath(kCases[3])) + " --bench"), 0);
    const std::string report = ReadText((folder / "stdout").string());
    EXPECT_NE(report.find("frames 40\n"), std::string::npos) << report;
    for (const char* key : {"frames_per_second ", "speedup ", "peak_memory_mb "})
        EXPECT_NE(report.find(key), std::string::npos) << key;
    EXPECT_EQ(report.find("{\"at\""), std::string::npos);
}

}  // namespace
