// The client program quits cleanly from every screen on the way from the
// connect screen to the end of a war: the same request a window's close
// button makes (script mode's quit), then exit status 0 with nothing
// reported (the sanitizer build reports any memory fault of the shutdown).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ServerProcess.h"

namespace {

namespace fs = std::filesystem;

struct Stage {
    const char* screen; // where the quit comes
    const char* steps;  // the way there from the stage before
};

// Each stage goes on from the one before; the player signs in again at each start.
const Stage kStages[] = {
    {"connect", "wait **/Button_0 30\n"},
    {"world menu", "type **/TextField_0 quitter\ntype **/TextField_1 quit-pass-1\ntap **/Button_0\n"
                   "wait **/Panel_win/Button_room 60\n"},
    {"settings", "tap **/Panel_win/Button_sys\nwait **/Slider_music 10\n"},
    {"room hall", "tap **/Panel_b/Button_back\ntap **/Panel_win/Button_room\nwait **/Button_createRoom 30\n"},
    {"lobby", "tap **/Button_createRoom\nwait **/ListView_mapPattern[0] 30\ntap **/ListView_mapPattern[0]\n"
              "tap **/Button_next\nwait **/Button_listGo 30\ntap **/ListView_powerGroup1[0]\n"
              "wait **/Button_heroXml 30\ntap **/Button_heroXml\n"
              "wait-text **/ListView_powerGroup1[0]/Text_powerType 30 Computer\n"},
    {"war map", "tap **/Button_listGo\nwait **/Button_surrender 60\nwait-war-frame 1 30\n"},
    {"dispatch", "tap **/Panel_cityCommand/Button_3\n"
                 "wait **/UiScene_CityOutArmy0/Panel_win/Panel_hero/ListView_hero[0] 10\n"},
    {"end screen", "tap **/UiScene_CityOutArmy0/Panel_win/Button_back\ntap **/Button_surrender\n"
                   "wait **/MessBoxDialog/Panel_win/Button_ok 10\ntap **/MessBoxDialog/Panel_win/Button_ok\n"
                   "wait **/UiScene_End/Panel_win/Button_back 30\n"},
};

TEST(Quit, FromEveryScreenTheProgramEndsCleanly) {
    const fs::path folder = fs::temp_directory_path() / ("mf-quit-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const int accountPort = mftest::FreeLoopbackPort();
    // A player who quits in a war leaves it at once (no rejoin grace): the
    // next stage's login starts at the world menu, not back in that war.
    mftest::ServerProcess server(MARCHFOLD_SERVER_PATH, folder.string(), accountPort, mftest::FreeLoopbackPort(),
                                 {"--frame-ms", "50", "--rejoin-grace-ms", "0"});
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(mftest::WaitUntilListening(accountPort));
    std::string way;
    for (const Stage& stage : kStages) {
        SCOPED_TRACE(stage.screen);
        way += stage.steps;
        const fs::path script = folder / "quit.script";
        std::ofstream(script) << way << "quit\n";
        const fs::path log = folder / "client.log";
        // A new profile each time: the connect screen starts empty.
        const fs::path profile = folder / ("profile-" + std::to_string(&stage - kStages));
        const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(MARCHFOLD_CLIENT_PATH) +
                                    "' --offscreen --server 127.0.0.1 --server-port " + std::to_string(accountPort) +
                                    " --profile '" + profile.string() + "' --script '" + script.string() + "' >'" +
                                    log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
        EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
        EXPECT_EQ(said.find("runtime error"), std::string::npos) << said;
    }
    fs::remove_all(folder);
}

} // namespace
