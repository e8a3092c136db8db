/*
 * Passes SendUser the request's type, with WriteBody as the body callback.
 */
#include "rooms/RoomRequestSender.h"

#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

bool SendRoomRequest(const RoomRequest& request) {
    return SendUser(net::kRouteWorld, request.type, [&](Sm_w& w) { return request.WriteBody(w); });
}
