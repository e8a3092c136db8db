// scripts/play as a newcomer meets it: its help, a second player without a
// first one, a bad port. None of these builds anything.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ServerProcess.h"

namespace {

// A status of -1 means that no exit code was obtained: the environment variable is unset, the pipe
// failed to open, or the script did not exit normally. The tests expect 0, 1 or 2, so -1 fails
// them all.
struct PlayRun {
    int status = -1;
    std::string output;
};

PlayRun Play(const std::string& args) {
    const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
    PlayRun run;
    if (!root) return run;
    // The path is quoted but args is not, so the shell splits args into separate words. Error
    // output is merged into the captured text.
    const std::string command = "'" + std::string(root) + "/scripts/play' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // The buffer has no terminating zero, so exactly n bytes are appended. Reading to the end
    // before pclose lets the script finish writing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(PlayScript, HelpTellsHowToPlayAloneAndAsASecondPlayer) {
    const PlayRun help = Play("--help");
    EXPECT_EQ(help.status, 0) << help.output;
    for (const char* says : {"usage: scripts/play", "--second", "already listens on the port", "--profile"})
        EXPECT_NE(help.output.find(says), std::string::npos) << says << "\n" << help.output;
}

TEST(PlayScript, ASecondPlayerWithoutARunningServerIsToldSoAndNothingStarts) {
    const int port = mftest::FreeLoopbackPort();
    const PlayRun second = Play("--second --server-port " + std::to_string(port));
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("no server is running on 127.0.0.1:" + std::to_string(port)), std::string::npos)
        << second.output;
    // The absence of the build tool's name shows that the server check comes before any build.
    EXPECT_EQ(second.output.find("ninja"), std::string::npos) << "it built the game first:\n" << second.output;
}

TEST(PlayScript, APortThatCannotHoldBothServersIsRefused) {
    // 65535 is a valid port, but none lies above it for a second server. Status 2 sets a bad port
    // apart from the missing server's status 1.
    for (const char* port : {"0", "65535", "http", "-4"}) {
        const PlayRun bad = Play(std::string("--second --server-port ") + port);
        EXPECT_EQ(bad.status, 2) << port << "\n" << bad.output;
        EXPECT_NE(bad.output.find("bad --server-port"), std::string::npos) << bad.output;
    }
}

} // namespace
