// The README's pictures stay true: the demonstration script (res/scripts/
// demo.script) is played by the client program against a fresh reference
// server with the demonstration's settings (res/scripts/demo.server and
// demo.client), and every picture it takes must match the one committed in
// docs/screenshots/ within a small tolerance. A failing picture leaves a
// difference picture beside the test (demo-diff-NAME.png). After a
// deliberate change of a screen, make the pictures again with:
// scripts/demo --out docs/screenshots
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ServerProcess.h"

namespace {

namespace fs = std::filesystem;

// A channel that differs by more than this counts the pixel as changed;
// smaller differences are the scaling and blending of the software renderer.
constexpr int kChannelTolerance = 40;
// At most this share of the pixels outside the masks may change.
constexpr double kChangedShare = 0.001;

struct Mask {
    const char* picture;
    SDL_Rect box; // in picture pixels, from the top left
    const char* reason;
};

// Parts of a picture that follow the server's clock rather than the play.
const Mask kMasks[] = {
    // The war's first frame comes after as many client frames as the
    // server's clock allows, and these animate with the client's frames.
    {"war_map.png", {528, 318, 226, 100}, "the selection ring around the player's city turns"},
    {"war_map.png", {562, 262, 70, 46}, "the flag over the player's city waves"},
    {"war_map.png", {586, 612, 70, 60}, "the flag of the city below waves"},
    {"end_screen.png", {0, 0, 1280, 46},
     "the war's top line under the end screen shows the notice of whichever tick came last"},
    {"end_screen.png", {1080, 46, 200, 230},
     "the powers' list under the end screen marks the player out once the server's answer came"},
    // The battle view opens on a war frame between two blows, whichever the
    // server's clock brings first.
    {"battle_view.png", {560, 4, 160, 38}, "the battle's timer counts its frames"},
    {"battle_view.png", {199, 137, 152, 9}, "a hero's countdown bar fills frame by frame"},
    {"battle_view.png", {417, 127, 152, 9}, "a hero's countdown bar fills frame by frame"},
    {"battle_view.png", {689, 115, 152, 9}, "a hero's countdown bar fills frame by frame"},
    {"battle_view.png", {907, 105, 152, 9}, "a hero's countdown bar fills frame by frame"},
    {"battle_view.png", {689, 261, 152, 9}, "a hero's countdown bar fills frame by frame"},
    {"battle_view.png", {907, 251, 152, 9}, "a hero's countdown bar fills frame by frame"},
};

bool Masked(const std::string& picture, int x, int y) {
    for (const Mask& m : kMasks)
        if (picture == m.picture && x >= m.box.x && y >= m.box.y && x < m.box.x + m.box.w && y < m.box.y + m.box.h)
            return true;
    return false;
}

std::vector<std::string> Words(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    const Uint8* At(int x, int y) const {
        return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    }
};

std::set<std::string> PicturesIn(const fs::path& folder) {
    std::set<std::string> names;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".png") names.insert(e.path().filename().string());
    return names;
}

TEST(DemoPictures, TheDemonstrationScriptMakesTheCommittedPictures) {
    const fs::path source = MARCHFOLD_SOURCE_DIR;
    const fs::path folder = fs::temp_directory_path() / ("mf-demo-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "pictures");
    const int accountPort = mftest::FreeLoopbackPort();
    mftest::ServerProcess server(MARCHFOLD_SERVER_PATH, folder.string(), accountPort, mftest::FreeLoopbackPort(),
                                 Words((source / "res/scripts/demo.server").string()));
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(mftest::WaitUntilListening(accountPort));

    // The client's settings of the demonstration, each word quoted.
    std::string clientOptions;
    for (const std::string& word : Words((source / "res/scripts/demo.client").string()))
        clientOptions += " '" + word + "'";
    const std::string command = "cd '" + (folder / "pictures").string() +
                                "' && SDL_AUDIODRIVER=dummy MARCHFOLD_CONFIG_DIR='" + (folder / "config").string() +
                                "' '" + MARCHFOLD_CLIENT_PATH + "' --offscreen --server 127.0.0.1 --server-port " +
                                std::to_string(accountPort) + " --profile '" + (folder / "profile").string() +
                                "'" + clientOptions + " --script '" + (source / "res/scripts/demo.script").string() +
                                "' >'" +
                                (folder / "client.log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream log(folder / "client.log");
    std::stringstream said;
    said << log.rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said.str();

    const std::set<std::string> made = PicturesIn(folder / "pictures");
    const std::set<std::string> committed = PicturesIn(source / "docs/screenshots");
    EXPECT_EQ(made, committed) << "the script's pictures and docs/screenshots differ in their names";
    for (const std::string& name : committed) {
        if (!made.count(name)) continue;
        SCOPED_TRACE(name);
        Picture now((folder / "pictures" / name).string());
        Picture then((source / "docs/screenshots" / name).string());
        ASSERT_TRUE(now.surface && then.surface);
        ASSERT_EQ(now.surface->w, then.surface->w);
        ASSERT_EQ(now.surface->h, then.surface->h);
        const int w = now.surface->w, h = now.surface->h;
        SDL_Surface* diff = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(diff, nullptr);
        long changed = 0, counted = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint8* d = static_cast<Uint8*>(diff->pixels) + y * diff->pitch + x * 4;
                d[3] = 255;
                if (Masked(name, x, y)) {
                    d[0] = d[1] = d[2] = 40; // masked: dark grey
                    continue;
                }
                ++counted;
                int most = 0;
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(now.At(x, y)[c] - then.At(x, y)[c]));
                const bool off = most > kChannelTolerance;
                changed += off;
                d[0] = off ? 255 : now.At(x, y)[0] / 4;
                d[1] = d[2] = off ? 0 : now.At(x, y)[1] / 4;
            }
        const bool close = changed <= static_cast<long>(kChangedShare * static_cast<double>(counted));
        if (!close) IMG_SavePNG(diff, ("demo-diff-" + name).c_str());
        SDL_FreeSurface(diff);
        EXPECT_TRUE(close) << changed << " of " << counted << " pixels changed; see demo-diff-" << name
                           << " in the test's folder, or make the pictures again: scripts/demo --out docs/screenshots";
    }
    fs::remove_all(folder);
}

} // namespace
