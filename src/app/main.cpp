// marchfold: the game client. `marchfold --help` lists the options.
#include "account/AccountServerSettings.h"
#include "app/AppDelegate.h"
#include "app/ClientFolders.h"
#include "app/ScreenTable.h"
#include "app/ScriptRunner.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "net/NetSettings.h"
#include "net/workRunSys.h"
#include "war_view/WarWatch.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// One row of the option table, which decides the help text, whether an argument is known, and
// whether it takes the argument after it as its value.
struct Option {
    const char* name;
    const char* value; // null for a flag without a value
    const char* help;
};

// A row here is enough for an option to be accepted and listed, in this order. Its effect needs a
// branch in ReadArguments or in ApplyNetArguments.
constexpr Option kOptions[] = {
    {"--server", "HOST", "the account server's address, a name or dotted address (default 127.0.0.1)"},
    {"--server-port", "N", "the account server's port, 1 to 65535 (default 2000)"},
    {"--resolve-timeout-ms", "N", "the longest wait for a name lookup, 1 to 60000 ms (default 3000)"},
    {"--connect-timeout-ms", "N", "the longest wait for a connection, 1 to 60000 ms (default 3000)"},
    {"--send-timeout-ms", "N", "the longest wait for one send to complete, 1 to 60000 ms (default 5000)"},
    {"--pay-server", "URL", "the shop's payment page server, http:// or https:// and a host (default: none)"},
    {"--pay-app-id", "ID", "the payment service's application identifier, letters and digits"},
    {"--profile", "DIR", "keep the settings, the protected store and the recorded wars under DIR"},
    {"--offscreen", nullptr, "draw into an offscreen surface instead of a window"},
    {"--frames", "N", "stop after N frames (N at least 1)"},
    {"--screenshot", "FILE", "save the last frame as a PNG picture at the end"},
    {"--script", "FILE", "drive the screens with the steps of FILE (see the README)"},
    {"--watch", "FILE", "watch a recorded war, with no server (fog as its player saw it)"},
    {"--watch-all", nullptr, "with --watch: show the whole map, without fog"},
    {"--scenery-seed", "N", "draw the war map's trees, rocks and ground marks from seed N, 0 to 4294967295,"
                            " so that pictures of a war match (default: a fresh seed from the device)"},
    {"--help", nullptr, "print this list and exit"},
};

void PrintHelp() {
    std::printf("usage: marchfold [OPTION]...\n"
                "The game client. Network options also come from client.conf in the configuration\n"
                "folder (or the profile); the command line wins.\n\n");
    for (const Option& o : kOptions) {
        // The name and value are joined first so that the column is padded as a whole:
        // "--resolve-timeout-ms N" is 22 characters and gets 4 spaces to reach 26.
        std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
        std::printf("  %-26s %s\n", left.c_str(), o.help);
    }
}

// The match is exact, so "--frames=5" is unknown; the value has to be a separate argument. The
// pointer refers to the static table and stays valid.
const Option* FindOption(const char* arg) {
    for (const Option& o : kOptions)
        if (!std::strcmp(o.name, arg)) return &o;
    return nullptr;
}

// Gives exit code 2 for arguments, settings or input files that are refused, apart from the 1 that
// main uses when the offscreen surface or the screenshot fails.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "marchfold: %s (see marchfold --help)\n", why.c_str());
    return 2;
}

// What the command line asked for. Zero frames means that no limit was given, which stays
// unambiguous because ReadArguments refuses an explicit 0. The seed is optional because 0 is a
// valid seed.
struct Arguments {
    bool offscreen = false;
    bool watchAll = false;
    unsigned long long frames = 0;
    std::optional<std::uint32_t> scenerySeed;
    std::string screenshot, profile, script, watch;
};

// Checks every option and its value; the network options are read later by
// ApplyNetArguments. False with `error` on an unknown option or a bad value.
bool ReadArguments(int argc, char** argv, Arguments& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const Option* o = FindOption(argv[i]);
        if (!o) {
            error = std::string("unknown option ") + argv[i];
            return false;
        }
        if (!o->value) {
            if (!std::strcmp(o->name, "--offscreen")) out.offscreen = true;
            if (!std::strcmp(o->name, "--watch-all")) out.watchAll = true;
            continue;
        }
        // A following argument that starts with "--" is taken as the next option, not as a value:
        // "--script --offscreen" reports a missing value after --script. An empty value counts as
        // missing too.
        if (i + 1 >= argc || !std::strncmp(argv[i + 1], "--", 2) || !*argv[i + 1]) {
            error = std::string("missing value after ") + o->name;
            return false;
        }
        // Stepping i here keeps the value from being read as an option in the next round. Network
        // options match no branch below, so they and their values are just passed over.
        const std::string name = o->name, value = argv[++i];
        if (name == "--frames") {
            // Parsing must use up the whole value: "10x" stops early and is refused, "-5" fails
            // because an unsigned number takes no sign, and a number too large sets ec.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out.frames);
            if (ec != std::errc() || end != value.data() + value.size() || out.frames == 0) {
                error = "bad value for --frames: " + value + " (a whole number of frames, at least 1)";
                return false;
            }
        } else if (name == "--screenshot") {
            out.screenshot = value;
        } else if (name == "--profile") {
            out.profile = value;
        } else if (name == "--script") {
            out.script = value;
        } else if (name == "--watch") {
            out.watch = value;
        } else if (name == "--scenery-seed") {
            // Read into a local first, so scenerySeed is set only by a good value. 4294967296 is
            // one past the 32-bit range and is refused.
            std::uint32_t seed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size()) {
                error = "bad value for --scenery-seed: " + value + " (a whole number from 0 to 4294967295)";
                return false;
            }
            out.scenerySeed = seed;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Help is looked for before anything is checked, so it is printed even when other arguments
    // are wrong.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help")) {
            PrintHelp();
            return 0;
        }
    Arguments args;
    std::string error;
    if (!ReadArguments(argc, argv, args, error)) return Refuse(error);
    // Checked once all arguments are read, so the two options may come in either order.
    if (args.watchAll && args.watch.empty()) return Refuse("--watch-all needs --watch FILE");
    // The profile has to be in place before ClientFolders::Config() is asked for the settings file
    // below.
    if (!args.profile.empty() && !ClientFolders::UseProfile(args.profile, error)) return Refuse(error);

    // Settings are layered: the current ones, then the file, then the command line, each
    // overriding the one before. They are handed back only when both steps succeed, so a refused
    // value changes nothing.
    NetSettings net = workRunSys::Instance()->GetSettings();
    if (!ApplySettingsFile(SettingsFilePath(ClientFolders::Config()), net, error) ||
        !ApplyNetArguments(argc, argv, net, error))
        return Refuse(error);
    workRunSys::Instance()->SetSettings(net);

#ifdef MARCHFOLD_SOURCE_DIR
    // Run from a build folder, the content is found in the source checkout.
    engine::FileUtils::Instance().addRootDirectory(MARCHFOLD_SOURCE_DIR);
#endif
    // The screens register their script steps too: before the script is read.
    RegisterScreens(MainScene::GetServices(), args.scenerySeed);
    ScriptRunner script;
    if (!args.script.empty() && !script.Load(args.script, error)) return Refuse(error);
    WarWatch watch;
    if (!args.watch.empty() && !watch.Open(args.watch, args.watchAll, args.scenerySeed, MainScene::GetServices(), error))
        return Refuse(error);
    // The callback holds a reference to `script`, which is a local of main and so outlives app.run
    // below.
    if (!args.script.empty()) MainScene::GetServices().afterFrame = [&script] { script.RunFrame(); };
    engine::Director& director = engine::Director::Instance();
    director.setDesignResolution(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight);
    if (args.offscreen && !director.initOffscreen()) return 1;
    AppDelegate app;
    int code = app.run(args.frames);
    // A failed script decides the exit code, whatever the run itself returned.
    if (script.Failed()) code = script.ExitCode();
    if (!args.screenshot.empty() && !director.saveScreenshot(args.screenshot)) {
        std::fprintf(stderr, "marchfold: the screenshot could not be saved to %s\n", args.screenshot.c_str());
        // A failed screenshot turns only a 0 into 1; an earlier error code is kept.
        code = code ? code : 1;
    }
    // Comes after the screenshot, which still needs the director.
    director.shutdown();
    return code;
}
