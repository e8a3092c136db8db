/*
 * Expands the two message lists of the header into one constant table and answers queries on it.
 * FindMessage scans the table by direction and number, and IsRouteAllowed uses it to judge a
 * request by its way.
 */
#include "net/MessageNumber.h"

namespace net {
namespace {

#define MF_NET_TO_SERVER_ENTRY(name, number, peer, way)                                            \
    MessageInfo{number, Direction::ToServer, Peer::peer, Way::way, #name},
#define MF_NET_TO_CLIENT_ENTRY(name, number, peer, way)                                            \
    MessageInfo{number, Direction::ToClient, Peer::peer, Way::way, #name},

constexpr MessageInfo kCatalogue[] = {MF_NET_TO_SERVER_MESSAGES(MF_NET_TO_SERVER_ENTRY)
                                          MF_NET_TO_CLIENT_MESSAGES(MF_NET_TO_CLIENT_ENTRY)};

#undef MF_NET_TO_SERVER_ENTRY
#undef MF_NET_TO_CLIENT_ENTRY

} // namespace

std::span<const MessageInfo> Catalogue() {
    return kCatalogue;
}

const MessageInfo* FindMessage(Direction direction, MessageNumber number) {
    for (const MessageInfo& info : kCatalogue) {
        // The number alone is ambiguous: 1014 is kWarDigest to the server but kWarDigestDiffers to
        // the client.
        if (info.direction == direction && info.number == number) return &info;
    }
    return nullptr;
}

bool IsRouteAllowed(MessageNumber request, std::int32_t route) {
    const MessageInfo* info = FindMessage(Direction::ToServer, request);
    if (info == nullptr) return false;
    switch (info->way) {
    case Way::Route1:
        return route == kRouteWorld;
    case Way::Route2:
        return route == kRouteWar;
    case Way::Route1Or2:
        // kChatLine (103) passes here on route 1 or 2, while kWarOrder (1010) is Route2 and passes
        // only on 2.
        return route == kRouteWorld || route == kRouteWar;
    case Way::Direct:
    case Way::Plain:
        return false;
    }
    return false;
}

} // namespace net
