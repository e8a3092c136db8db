// marchfold-replay: replays a recorded war stream and prints the canonical
// state dump after the start and after every frame, or, with --bench, runs
// it without printing and reports its speed.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "WarRecording.h"
#include "WarReplay.h"
#include "app/ExternFile.h"
#include "data/XmlManager.h"

namespace {

// haveUser is kept apart from options.userId because ParseInt accepts the whole int32 range, so no
// id value is left over to mean "not given".
struct Arguments {
    std::string res;
    std::string in;
    std::string out;
    WarReplayOptions options;
    bool haveUser = false;
    bool bench = false;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: marchfold-replay --res DIR [--user USER_ID] --in STREAM [--out FILE] [--from N] [--every K]\n"
                 "                        [--shared]\n"
                 "       marchfold-replay --res DIR [--user USER_ID] --in STREAM --bench\n"
                 "Without --user, the user id is the recording player's, from the JSON file the\n"
                 "client writes beside a recorded war (STREAM with .json for .stream).\n"
                 "--shared prints the frames' shared lines (the own power as 0, no events): what\n"
                 "a client writes beside its recording when the server finds that it differs.\n");
}

// Accepts text only if strtoll consumes it to the end: "12x" leaves end at the x and fails, and
// the empty string is caught by the first test. A number too big for long long is clamped by
// strtoll to its limits, which lie outside int32, so the range test rejects it without errno. On
// failure, out keeps its old value.
bool ParseInt(const char* text, int32_t& out) {
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (!*text || *end || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool Parse(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // The two switches take no value, so they are handled before the check below that another
        // argument follows.
        if (flag == "--bench" || flag == "--shared") {
            (flag == "--bench" ? args.bench : args.options.shared) = true;
            continue;
        }
        // The next argument is taken as the value whatever it looks like: "--out --bench" names a
        // file "--bench" and does not turn on the benchmark.
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (flag == "--res") args.res = value;
        else if (flag == "--in") args.in = value;
        else if (flag == "--out") args.out = value;
        else if (flag == "--user") {
            if (!ParseInt(value, args.options.userId)) return false;
            args.haveUser = true;
        } else if (flag == "--from") {
            if (!ParseInt(value, args.options.from)) return false;
        } else if (flag == "--every") {
            // A step below 1 is refused here, while --from may be any int32.
            if (!ParseInt(value, args.options.every) || args.options.every < 1) return false;
        } else {
            return false;
        }
    }
    // Done after the loop so that --user wins wherever it stands on the command line, and the
    // recording's JSON is consulted only when no id was given.
    if (!args.res.empty() && !args.in.empty() && !args.haveUser)
        args.haveUser = ReadRecordingUser(args.in, args.options.userId);
    return !args.res.empty() && !args.in.empty() && args.haveUser;
}

// The peak covers the whole life of the process, so loading the data and the stream counts too,
// not just the replay.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Processor time used so far, which a busy machine disturbs less than wall time.
double CpuSeconds() {
    // Adds user and system time of the whole process. The total includes startup and loading, so
    // main takes the difference of two readings.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!Parse(argc, argv, args)) {
        Usage();
        // Exit code 2 means a bad command line; failures after this point return 1.
        return 2;
    }
    // Installed before loading so that reports made during the load are dropped; a failed load
    // still shows through loaded.ok.
    XmlManager::Instance()->SetReportSink([](const std::string&) {});
    XmlLoadResult loaded = XmlManager::Instance()->LoadFromFolder(args.res);
    if (!loaded.ok) {
        std::fprintf(stderr, "marchfold-replay: cannot load the data under %s: %s\n", args.res.c_str(),
                     loaded.message.c_str());
        return 1;
    }
    std::string stream;
    if (!externReadWholeFile(args.in, stream)) {
        std::fprintf(stderr, "marchfold-replay: cannot read %s\n", args.in.c_str());
        return 1;
    }

    FILE* out = stdout;
    // Opened only once the data and stream have loaded, since "wb" empties an existing file. With
    // --bench, --out is ignored and its file left alone.
    if (!args.bench && !args.out.empty()) {
        out = std::fopen(args.out.c_str(), "wb");
        if (!out) {
            std::fprintf(stderr, "marchfold-replay: cannot write %s\n", args.out.c_str());
            return 1;
        }
    }
    // Must be set before the options are passed to the constructor below.
    args.options.dump = !args.bench;
    WarReplay replay(args.options, [out](const std::string& line) { std::fwrite(line.data(), 1, line.size(), out); });

    // Both clocks enclose Run alone, which keeps file reading and data loading out of the speeds.
    const double cpuBefore = CpuSeconds();
    auto started = std::chrono::steady_clock::now();
    WarStreamResult result = replay.Run(stream.data(), stream.size());
    std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
    const double cpu = CpuSeconds() - cpuBefore;

    // Closed before the result is checked, so lines written ahead of a failure still reach the
    // file.
    if (out != stdout) std::fclose(out);
    if (args.bench) {
        double seconds = wall.count();
        double frames = static_cast<double>(replay.FramesRun());
        // The period is in milliseconds: 3000 frames of 50 make 150 simulated seconds, and a run
        // of 0.5 wall seconds gives a speedup of 300.
        double simulated = frames * replay.FramePeriod() / 1000.0;
        std::printf("frames %lld\n", static_cast<long long>(replay.FramesRun()));
        std::printf("wall_seconds %.3f\n", seconds);
        std::printf("frames_per_second %.0f\n", seconds > 0 ? frames / seconds : 0.0);
        std::printf("simulated_seconds %.0f\n", simulated);
        std::printf("speedup %.0f\n", seconds > 0 ? simulated / seconds : 0.0);
        std::printf("cpu_seconds %.3f\n", cpu);
        std::printf("cpu_speedup %.0f\n", cpu > 0 ? simulated / cpu : 0.0);
        std::printf("peak_memory_mb %.1f\n", PeakMegabytes());
    }
    // A run that stops early has still printed its dump or figures, so the exit code and stderr
    // are what tell it from a complete one.
    if (!result.ok) {
        std::fprintf(stderr, "marchfold-replay: %s at byte %zu of %s\n", result.error.c_str(), result.offset,
                     args.in.c_str());
        return 1;
    }
    return 0;
}
