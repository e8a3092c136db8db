// The message catalogue: one entry per number and direction, routes enforced.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "net/MessageNumber.h"

namespace {

using net::Direction;
using net::Way;

TEST(MessageCatalogue, EachNumberAppearsOncePerDirectionInAscendingOrder) {
    // The key pairs direction with number, so 1013 may stand once for each direction, while a
    // second entry for the same pair makes insert report false.
    std::set<std::pair<Direction, net::MessageNumber>> seen;
    const net::MessageInfo* previous = nullptr;
    for (const net::MessageInfo& info : net::Catalogue()) {
        EXPECT_TRUE(seen.insert({info.direction, info.number}).second) << info.name;
        // Order is checked only between neighbours of the same direction, so numbers may start low
        // again where the direction changes.
        if (previous != nullptr && previous->direction == info.direction) {
            EXPECT_LT(previous->number, info.number) << info.name;
        }
        // Comparing the two conditions tests both ways: a message to the client must be Plain, and
        // one to the server must not be.
        EXPECT_EQ(info.way == Way::Plain, info.direction == Direction::ToClient) << info.name;
        previous = &info;
    }
}

TEST(MessageCatalogue, RequestsAreAcceptedOnlyOnTheirRoute) {
    struct Case {
        net::MessageNumber request;
        std::int32_t route;
        bool allowed;
    };
    // Each refusal has one cause: the room list passes on the world route, so its row with 3 fails
    // on the route alone, and number 2 fails on the world route, which other requests may use.
    const Case cases[] = {
        {net::ToServer::kChatLine, net::kRouteWorld, true},
        {net::ToServer::kChatLine, net::kRouteWar, true},
        {net::ToServer::kRoomListRequest, net::kRouteWorld, true},
        {net::ToServer::kRoomListRequest, net::kRouteWar, false},
        {net::ToServer::kWarOrder, net::kRouteWar, true},
        {net::ToServer::kWarOrder, net::kRouteWorld, false},
        {net::ToServer::kAdminWorld, net::kRouteWorld, true},
        {net::ToServer::kLogin, net::kRouteWorld, false}, // direct only
        {net::ToServer::kWrapper, net::kRouteWar, false}, // no wrapper inside a wrapper
        {net::ToServer::kRoomListRequest, 3, false},
        {2, net::kRouteWorld, false}, // unknown request
    };
    for (const Case& c : cases) {
        EXPECT_EQ(net::IsRouteAllowed(c.request, c.route), c.allowed)
            << c.request << " on " << c.route;
    }
}

TEST(MessageCatalogue, SameNumberMeansDifferentMessagesByDirection) {
    const auto* up = net::FindMessage(Direction::ToServer, 1013);
    const auto* down = net::FindMessage(Direction::ToClient, 1013);
    // The lookup returns null when nothing matches, so these stop the test before the pointers are
    // read.
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(up->way, Way::Route2);
    EXPECT_EQ(down->way, Way::Plain);
    // A number known only in the other direction must not be found.
    EXPECT_EQ(net::FindMessage(Direction::ToServer, net::ToClient::kGameServerAddress), nullptr);
    EXPECT_EQ(net::FindMessage(Direction::ToClient, net::ToClient::kGameServerAddress)->peer,
              net::Peer::AccountServer);
}

} // namespace
