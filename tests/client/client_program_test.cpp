// The client program as a player or a bug report runs it: its command line,
// script mode, and two players with their own profiles on one machine, all
// against the reference server program.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ServerProcess.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ClientProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (fs::temp_directory_path() / ("mf-client-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the client with `args`; its exit status, with what it printed in `output`.
    int Client(const std::string& args, std::string* output = nullptr) {
        const std::string log = folder_ + "/client.log";
        const std::string command = "SDL_AUDIODRIVER=dummy MARCHFOLD_CONFIG_DIR='" + folder_ + "/config' '" +
                                    MARCHFOLD_CLIENT_PATH + "' " + args + " >'" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        if (output) *output = Slurp(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Script(const std::string& name, const std::string& text) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // A server on free ports for this test.
    void StartServer() {
        accountPort_ = mftest::FreeLoopbackPort();
        server_ = std::make_unique<mftest::ServerProcess>(MARCHFOLD_SERVER_PATH, folder_, accountPort_,
                                                          mftest::FreeLoopbackPort());
        ASSERT_TRUE(server_->Started());
        // The client tries once, as a player would: wait until the server listens.
        ASSERT_TRUE(mftest::WaitUntilListening(accountPort_)) << "the server does not listen";
    }
    std::string Server() const { return "--server 127.0.0.1 --server-port " + std::to_string(accountPort_); }

    // Logs in through the screens as `name` and waits for the world menu;
    // then takes a picture.
    std::string LoginScript(const std::string& name, const std::string& picture) {
        return "# Log in as " + name + " and take a picture of the world menu.\n"
               "wait **/Button_0\n"
               "type **/TextField_0 " + name + "\n"
               "type **/TextField_1 secret-pass\n"
               "tap **/Button_0\n"
               "wait **/Button_room 10\n"
               "expect-text **/Button_room Rooms\n"
               "screenshot " + picture + "\n"
               "quit\n";
    }

    std::string folder_;
    int accountPort_ = 0;
    std::unique_ptr<mftest::ServerProcess> server_;
};

TEST_F(ClientProgramTest, HelpListsEveryOptionAndBadValuesExitWithTwo) {
    std::string out;
    EXPECT_EQ(Client("--help", &out), 0);
    for (const char* option : {"--server", "--server-port", "--resolve-timeout-ms", "--connect-timeout-ms",
                               "--send-timeout-ms", "--profile", "--offscreen", "--frames", "--screenshot",
                               "--script", "--watch", "--watch-all", "--scenery-seed", "--help"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
    const struct {
        const char* args;
        const char* says;
    } bad[] = {{"--frames abc", "--frames"},
               {"--frames 0", "--frames"},
               {"--scenery-seed -1", "--scenery-seed"},
               {"--scenery-seed 4294967296", "--scenery-seed"},
               {"--scenery-seed 7x", "--scenery-seed"},
               {"--server --offscreen", "--server"},
               {"--server-port 70000", "--server-port"},
               {"--no-such-option", "--no-such-option"},
               {"--script", "--script"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.args);
        EXPECT_EQ(Client(std::string("--offscreen ") + b.args, &out), 2);
        EXPECT_NE(out.find(b.says), std::string::npos) << out;
    }
    // A script or a recording that cannot be read is refused, a folder as much as a missing file.
    for (const std::string& what : {std::string("--script "), std::string("--watch ")})
        for (const std::string& path : {folder_, folder_ + "/missing"}) {
            SCOPED_TRACE(what + path);
            EXPECT_EQ(Client("--offscreen " + what + path, &out), 2);
            EXPECT_NE(out.find(path), std::string::npos) << out;
            EXPECT_NE(out.find("cannot"), std::string::npos) << out;
        }
    // A script with a step that does not exist is refused before anything runs.
    EXPECT_EQ(Client("--offscreen --script " + Script("bad.script", "wait **/Button_0\njump high\n"), &out), 2);
    EXPECT_NE(out.find("bad.script:2"), std::string::npos) << out;
}

TEST_F(ClientProgramTest, AScriptLogsInAndTakesAPictureAndAFailedExpectationNamesItsLine) {
    StartServer();
    const std::string picture = folder_ + "/signed-in.png";
    std::string out;
    EXPECT_EQ(Client("--offscreen " + Server() + " --profile " + folder_ + "/a --script " +
                         Script("login.script", LoginScript("scripter", picture)),
                     &out),
              0)
        << out;
    EXPECT_GT(fs::file_size(picture), 0u);
    // The account field is filled in at the next start: the expectation on
    // another name fails, and says where and why.
    const std::string failing = Script("fail.script", "wait **/Button_0\n\n# the name of last time\n"
                                                      "expect-text **/TextField_0 somebody-else\nquit\n");
    EXPECT_EQ(Client("--offscreen " + Server() + " --profile " + folder_ + "/a --script " + failing, &out), 1);
    EXPECT_NE(out.find("fail.script:4"), std::string::npos) << out;
    EXPECT_NE(out.find("expect-text **/TextField_0 somebody-else"), std::string::npos) << out;
    EXPECT_NE(out.find("\"scripter\""), std::string::npos) << out;
}

TEST_F(ClientProgramTest, TwoProfilesOnOneMachineKeepTheirOwnAccounts) {
    StartServer();
    for (const char* name : {"first-player", "second-player"}) {
        std::string out;
        EXPECT_EQ(Client("--offscreen " + Server() + " --profile " + folder_ + "/" + name + " --script " +
                             Script(std::string(name) + ".script",
                                    LoginScript(name, folder_ + "/" + name + ".png")),
                         &out),
                  0)
            << out;
    }
    // At the next start each finds its own account and password filled in.
    for (const char* name : {"first-player", "second-player"}) {
        SCOPED_TRACE(name);
        std::string out;
        const std::string check = Script("check.script", std::string("wait **/Button_0\n"
                                                                     "expect-text **/TextField_0 ") +
                                                             name + "\nexpect-text **/TextField_1 ***********\nquit\n");
        EXPECT_EQ(Client("--offscreen " + Server() + " --profile " + folder_ + "/" + name + " --script " + check,
                         &out),
                  0)
            << out;
        EXPECT_TRUE(fs::exists(folder_ + "/" + name + "/settings.xml"));
        EXPECT_TRUE(fs::exists(folder_ + "/" + name + "/secret.key"));
    }
    // Nothing went to the shared configuration folder.
    EXPECT_FALSE(fs::exists(folder_ + "/config/settings.xml"));
}

} // namespace
