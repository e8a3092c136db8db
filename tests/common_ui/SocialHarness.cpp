/*
 * Starts the screen harness with the common screens registered and one player signed in, and gives
 * tests short ways to reach the side menu and to read what the client sent and showed. The menu
 * accessors start again from the scene root at each call, so no pointer is kept here. The request
 * helpers take from one queue through NextRequest, so what one of them skips is gone for the next.
 */
#include "SocialHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "account/UserManager.h"
#include "common_ui/ChatNode.h"
#include "common_ui/CommonScreens.h"
#include "common_ui/NodeMenu.h"
#include "common_ui/OnlineNode.h"
#include "engine/text.h"
#include "net/MessageNumber.h"

SocialHarness::SocialHarness()
    : ScreenHarness([](MainScene::Services& services) { RegisterCommonScreens(services); }) {
    UserManager& users = *UserManager::Instance();
    users.SetOwnUserId(kPlayer);
    users.Add(kPlayer);
    Deliver(Frame(net::ToClient::kPlayerInfo)
                .Str("Aldo")
                .I32(0)
                .I32(1'000'000'000)
                .I32(1'000'086'400)
                .Bytes());
}

NodeMenu* SocialHarness::Menu() const {
    return dynamic_cast<NodeMenu*>(Root()->GetNodeMenu());
}
ChatNode* SocialHarness::Chat() const {
    return Menu()->GetChat();
}
OnlineNode* SocialHarness::Online() const {
    return Menu()->GetOnline();
}

void SocialHarness::DropRequests() {
    Frames(2);
    // A negative route means nothing is waiting, and a wait of 0 ends the loop at once then.
    for (Request r = NextRequest(0); r.route >= 0; r = NextRequest(0)) {
    }
}

Request SocialHarness::NextRequestOfType(unsigned short type, float seconds) {
    for (;;) {
        Request r = NextRequest(seconds);
        if (r.route < 0 || r.type == type) return r;
    }
}

std::vector<Request> SocialHarness::RequestsWithin(float seconds) {
    // Thirty frames make a second, with the fraction cut off: 0.05 s runs 1 frame.
    Frames(static_cast<int>(seconds * 30));
    std::vector<Request> out;
    for (Request r = NextRequest(0); r.route >= 0; r = NextRequest(0))
        out.push_back(r);
    return out;
}

std::vector<std::pair<std::string, engine::Color3B>> SocialHarness::GlobalTips() const {
    std::vector<std::pair<std::string, engine::Color3B>> out;
    // Looks only at direct children of the root, so a tip that has left the tree is not listed.
    for (const auto& child : Root()->getChildren())
        if (child->getName() == "Panel_tips")
            if (auto* text = engine::FindAs<engine::Text>(child.get(), "Text_tips"))
                out.emplace_back(text->getString(), text->getTextColor());
    return out;
}

std::string SocialHarness::Screenshot(const std::string& name) {
    std::filesystem::create_directories("screenshots");
    const std::string path =
        (std::filesystem::current_path() / "screenshots" / (name + ".png")).string();
    // A failed picture marks the test as failed, but the path is still returned.
    EXPECT_TRUE(driver.screenshot(path)) << path;
    return path;
}
