/*
 * Sets up a screen test with a known player: it installs a menu that records chat channels,
 * registers the room screens and delivers the player's data as server frames. The other methods
 * feed corps and heroes to the client, or run frames and collect what came out of them: requests,
 * chat channels or a screenshot. The recorded channels live in one static list shared by all
 * menus, so they are cleared on setup and emptied on each take.
 */
#include "PlayerScreenHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "account/UserManager.h"
#include "app/RootMenu.h"
#include "net/MessageNumber.h"
#include "rooms/RoomManager.h"
#include "rooms/RoomScreens.h"

namespace {

// The node menu of the tests: it keeps the chat channels it is told to show.
class ChannelMenu : public CommonBasisScene, public RootMenu {
public:
    // Static, so the harness can read the list without a pointer to the menu that the factory
    // made.
    static std::vector<int>& Channels() {
        static std::vector<int> channels;
        return channels;
    }
    void OpenInit() override {}
    void SelectChatChannel(int channel) override { Channels().push_back(channel); }
    void AddChatNews(int, int, int, const std::string&, const std::string&, engine::Color3B) override {}
    void ResetOnline(int, int) override {}
    void AddOnlineNews(int, const std::string&, int, int, int, int, int) override {}
    void ShowOnline() override {}
};

} // namespace

PlayerScreenHarness::PlayerScreenHarness()
    : ScreenHarness([](MainScene::Services& services) {
          ChannelMenu::Channels().clear();
          services.createNodeMenu = [] { return std::make_shared<ChannelMenu>(); };
      }) {
    RoomManager::Instance()->Reset();
    RegisterRoomScreens(Services());
    UserManager& users = *UserManager::Instance();
    users.SetOwnUserId(kPlayer);
    users.Add(kPlayer);
    Deliver(Frame(net::ToClient::kPlayerInfo).Str("Aldo").I32(0).I32(kServerTime).I32(kServerTime + 86400).Bytes());
}

PlayerScreenHarness::~PlayerScreenHarness() {
    driver.run();
    RoomManager::Instance()->Reset();
}

// Builds both frames in one pass so that their ids agree. GiveCorps(2, 3) announces 6 heroes, with
// ids 1, 2, 3 in corps 1 and 11, 12, 13 in corps 2. Keep heroes at 10 or fewer: an eleventh in
// corps 1 would get id 11, the first id of corps 2.
void PlayerScreenHarness::GiveCorps(int corpsCount, int heroes) {
    Frame owned(net::ToClient::kHeroes);
    owned.I32(corpsCount * heroes);
    Frame corps(net::ToClient::kCorps);
    corps.I32(corpsCount);
    for (int c = 1; c <= corpsCount; ++c) {
        corps.I32(c).I32(heroes);
        for (int h = 0; h < heroes; ++h) {
            const int id = 1 + 10 * (c - 1) + h;
            owned.I32(id).I32(0).I32(c).I32(0);
            corps.U16(static_cast<unsigned short>(id));
        }
        corps.I32(0);
    }
    Deliver(owned.Bytes());
    Deliver(corps.Bytes());
}

// Requests of other types met on the way are dropped, and each call to NextRequest gets the full
// `seconds` again, so the total wait can be longer. A negative route in the result means that no
// match came.
Request PlayerScreenHarness::NextRequestOfType(unsigned short type, float seconds) {
    for (;;) {
        Request r = NextRequest(seconds);
        if (r.route < 0 || r.type == type) return r;
    }
}

std::vector<Request> PlayerScreenHarness::RequestsWithin(float seconds) {
    // Thirty frames count as one second, rounded down: 0.5 gives 15 frames, 0.05 gives 1. All of
    // them run before the first request is read.
    Frames(static_cast<int>(seconds * 30));
    std::vector<Request> out;
    for (Request r = NextRequest(0); r.route >= 0; r = NextRequest(0)) out.push_back(r);
    return out;
}

std::vector<int> PlayerScreenHarness::TakeChannels() {
    Frames(1); // a channel posted in the last frame reaches the menu
    std::vector<int> channels;
    // The swap leaves the shared list empty, so the next call reports only newer channels.
    channels.swap(ChannelMenu::Channels());
    return channels;
}

std::string PlayerScreenHarness::Screenshot(const std::string& name) {
    std::filesystem::create_directories("screenshots");
    const std::string path = (std::filesystem::current_path() / "screenshots" / (name + ".png")).string();
    // EXPECT rather than ASSERT, since a gtest ASSERT can't be used in a function that returns a
    // value; the path is returned even when the screenshot fails.
    EXPECT_TRUE(driver.screenshot(path)) << path;
    return path;
}
