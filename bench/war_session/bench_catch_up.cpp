// Catching up on a two-hour war: 24,000 frames of the benchmark war (the
// largest map, four against four, orders all along), first by the client's
// war manager alone (the stream at hand, applied in one go and in main-loop
// slices of 25 ms), then end to end: the war stored as a server keeps it,
// the server started on that database, the player logging in, the server
// replaying its own copy and sending the stream, the client catching up.
// Prints wall and processor times; take the median of a few runs on a busy
// machine.
//
//   bench_catch_up [--frames 24000] [--runs 3]
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ServerHarness.h"
#include "WarStream.h"
#include "WarStreamGen.h"
#include "data/XmlManager.h"
#include "net/MessageNumber.h"
#include "net/Sm_r.h"
#include "net/TCP_MSG_BASE.h"
#include "war/WarObject.h"
#include "war/session/WarManager.h"
#include "war/session/WarMessages.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor time of this thread so far.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::vector<char> Announcement(int32_t ticks) {
    WarStreamWriter w;
    w.Raw(net::ToClient::kWarCatchUp, std::string(reinterpret_cast<const char*>(&ticks), sizeof ticks));
    return w.Bytes();
}

void Deliver(WarManager& manager, const TCP_MSG_BASE& frame) {
    Sm_r body(&frame);
    body.SetReadPosition(TCP_MSG_BASE::kHeaderSize);
    manager.News(frame.GetType(), body);
}

struct Timing {
    double wall = 0, cpu = 0;
};

// The client's part alone: the announcement and the stream handed to the war
// manager as the root layer hands it messages, then the catch-up in slices.
Timing ClientCatchUp(const std::vector<char>& stream, int32_t ticks, int32_t viewer, double sliceSeconds) {
    WarManager manager;
    manager.SetUserId(viewer);
    manager.SetRecordHandler([](const WarRecords&) {});
    const double cpu0 = ThreadCpuSeconds();
    const auto t0 = Clock::now();
    const std::vector<char> announce = Announcement(ticks);
    Deliver(manager, *TCP_MSG_BASE::At(announce.data()));
    VisitWarStream(stream.data(), stream.size(), [&](const TCP_MSG_BASE& f) { Deliver(manager, f); });
    while (manager.IsCatchingUp()) {
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(sliceSeconds));
        manager.StepCatchUp([until] { return Clock::now() < until; });
    }
    Timing t{Seconds(Clock::now() - t0), ThreadCpuSeconds() - cpu0};
    if (!manager.Get() || manager.Get()->frameNum != ticks) std::fprintf(stderr, "bench_catch_up: caught up wrong\n");
    return t;
}

// The set-up (1000 to 1003) and the rest of a stream, as the server keeps them.
std::pair<std::string, std::string> SplitAtStart(const std::vector<char>& stream) {
    size_t start = 0;
    VisitWarStream(stream.data(), stream.size(), [&](const TCP_MSG_BASE& f) {
        if (!start && f.GetType() == net::ToClient::kWarStart)
            start = static_cast<size_t>(f.Bytes() - stream.data()) + f.GetLength();
    });
    return {std::string(stream.data(), start), std::string(stream.data() + start, stream.size() - start)};
}

// End to end: from the player's login to his client standing on the last frame.
Timing EndToEnd(int32_t frames) {
    const std::string db =
        (std::filesystem::temp_directory_path() / ("mf-catch-up-" + std::to_string(getpid()) + ".sqlite")).string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    mfserver::ServerSettings settings = mftest::TestSettings();
    settings.framePeriodMs = 300;
    settings.log = [](const std::string&) {};
    int32_t playerA = 0, playerB = 0;
    {
        // Two players, and their war as a killed server would have left it.
        mftest::RunningServer first(settings, db, mftest::ShippedContent());
        mftest::TestClient a, b;
        playerA = a.Enter(first, "catcherA", "catch-pass");
        playerB = b.Enter(first, "catcherB", "catch-pass");
    }
    WarScenario war = BenchmarkWar(frames);
    war.userId = playerA;
    war.powers[0].userId = playerA;
    war.powers[4].userId = playerB;
    const std::vector<char> stream = GenerateWarStream(war);
    {
        std::string error;
        auto store = mfserver::Database::Open(db, error);
        const int32_t id = store ? store->CreateWar(0, 0) : 0;
        const auto [setUp, rest] = SplitAtStart(stream);
        mfserver::WarCommit commit;
        commit.appends = {{id, setUp}, {id, rest}};
        if (!id || id != war.warId || !store->CommitWars(commit)) std::fprintf(stderr, "bench_catch_up: no war stored\n");
    }
    mftest::RunningServer server(settings, db, mftest::ShippedContent());
    mftest::TestClient a;
    WarManager manager;
    manager.SetUserId(playerA);
    manager.SetRecordHandler([](const WarRecords&) {});
    const double cpu0 = ThreadCpuSeconds();
    const auto t0 = Clock::now();
    if (a.Enter(server, "catcherA", "catch-pass") != playerA) std::fprintf(stderr, "bench_catch_up: no login\n");
    bool announced = false;
    while (!manager.Get() || manager.Get()->frameNum < frames || manager.IsCatchingUp()) {
        auto f = a.Read(10000);
        if (!f) {
            std::fprintf(stderr, "bench_catch_up: the stream stopped\n");
            break;
        }
        const uint16_t type = mftest::TypeOf(*f);
        announced = announced || type == net::ToClient::kWarCatchUp;
        if (!announced || (!net::IsWarMessage(type) && !net::IsWarSessionMessage(type))) continue;
        Sm_r body = mftest::BodyOf(*f);
        manager.News(type, body);
        manager.StepCatchUp([] { return true; });
    }
    Timing t{Seconds(Clock::now() - t0), ThreadCpuSeconds() - cpu0};
    server.Stop();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t frames = 24000;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    }
    mftest::ShippedContent();  // loads the data tables for the client too
    const std::vector<char> stream = GenerateWarStream(BenchmarkWar(frames));
    std::printf("war: %d frames of the benchmark war, stream %zu bytes\n", frames, stream.size());
    std::vector<double> whole, wholeCpu, sliced, slicedCpu, endToEnd, endToEndCpu;
    for (int run = 0; run < runs; ++run) {
        const Timing a = ClientCatchUp(stream, frames, kBenchmarkViewer, 1e9);
        whole.push_back(a.wall);
        wholeCpu.push_back(a.cpu);
        const Timing b = ClientCatchUp(stream, frames, kBenchmarkViewer, 0.025);
        sliced.push_back(b.wall);
        slicedCpu.push_back(b.cpu);
        const Timing c = EndToEnd(frames);
        endToEnd.push_back(c.wall);
        endToEndCpu.push_back(c.cpu);
    }
    std::printf("client catch-up in one go:      %.3f s wall, %.3f s cpu (median of %d)\n", Median(whole),
                Median(wholeCpu), runs);
    std::printf("client catch-up in 25 ms slices: %.3f s wall, %.3f s cpu\n", Median(sliced), Median(slicedCpu));
    std::printf("login to caught up, end to end: %.3f s wall, %.3f s cpu of the client\n", Median(endToEnd),
                Median(endToEndCpu));
    return 0;
}
