// The screen harness with the real side menu, rewards notice and shop
// plugged in, and player 7001 "Aldo" logged in: for the chat box, the
// online list, the pick dialogs and the shop.
#pragma once

#include <string>
#include <vector>

#include "ScreenHarness.h"

class ChatNode;
class NodeMenu;
class OnlineNode;

class SocialHarness : public ScreenHarness {
public:
    static constexpr int kPlayer = 7001;

    SocialHarness();

    NodeMenu* Menu() const;
    ChatNode* Chat() const;
    OnlineNode* Online() const;
    // Drops the requests sent so far.
    void DropRequests();
    // The next request of that type (earlier ones are dropped); route -1 when
    // none came in time.
    Request NextRequestOfType(unsigned short type, float seconds = 2);
    // The requests that arrive within the time, in order.
    std::vector<Request> RequestsWithin(float seconds);
    // The texts of the global tips added since the harness started, oldest
    // first, with their colours.
    std::vector<std::pair<std::string, engine::Color3B>> GlobalTips() const;
    // A picture of the running scene in screenshots/NAME.png of the test's
    // working folder; the path.
    std::string Screenshot(const std::string& name);
};
