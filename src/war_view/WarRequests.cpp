#include "war_view/WarRequests.h"

#include "net/MessageNumber.h"
#include "net/ServerMessage.h"
#include "net/Sm_w.h"
#include "war/session/WarMessageBodies.h"

namespace WarRequests {

namespace {

// The user header, the count and the values, with a byte to spare: a
// writer refuses an append that would fill it to the last byte.
int Capacity(std::size_t values) { return static_cast<int>(8 + 4 + 4 * values + 1); }

} // namespace

void SendReady() {
    SendUser(net::kRouteWar, net::ToServer::kWarReady, [](Sm_w&) { return true; }, Capacity(0));
}

void SendLeave() {
    SendUser(net::kRouteWar, net::ToServer::kWarLeave, [](Sm_w&) { return true; }, Capacity(0));
}

bool SendOrder(const std::vector<std::int32_t>& values) {
    if (values.empty() || values.size() > kMaxOrderValues) return false;
    return SendUser(
        net::kRouteWar, net::ToServer::kWarOrder,
        [&values](Sm_w& w) { return WriteWarOrderRequest(w, values); },
        Capacity(values.size()));
}

} // namespace WarRequests
