// The screen harness with a logged-in player and the room records among the
// data managers: for the world menu, the room screens and the dialogs that
// read the player's corps and the current room.
//
//   PlayerScreenHarness h;                  // player 7001 "Aldo" logged in
//   h.Deliver(Frame(net::ToClient::kMoney).I32(1).I32(0).I32(500).Bytes());
//   Request r = h.NextRequestOfType(net::ToServer::kRoomListRequest);
//   std::vector<int> channels = h.TakeChannels();   // the chat channels selected since
#pragma once

#include <string>
#include <vector>

#include "ScreenHarness.h"

class PlayerScreenHarness : public ScreenHarness {
public:
    static constexpr int kPlayer = 7001;
    // The server's clock in the player's record: the driver's clock at start.
    static constexpr int kServerTime = 1'000'000'000;

    PlayerScreenHarness();
    ~PlayerScreenHarness();

    // The player's corps 1..n: hero ids 1 + 10 * (corps - 1) up, `heroes` each.
    void GiveCorps(int corpsCount, int heroes = 2);
    // The next request of that type (earlier ones are dropped); route -1 when
    // none came in time.
    Request NextRequestOfType(unsigned short type, float seconds = 2);
    // The requests that arrive within the time, in order.
    std::vector<Request> RequestsWithin(float seconds);
    // The chat channels the root layer selected (bus event 7) since the last
    // call, oldest first.
    std::vector<int> TakeChannels();
    // A picture of the running scene in the test's output folder
    // (screenshots/NAME.png under the working folder).
    std::string Screenshot(const std::string& name);
};
