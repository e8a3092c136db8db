/*
 * Passes the request's type to SendUser, with WriteBody as the callback filling the body.
 */
#include "monarch/MonarchRequestSender.h"

#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

bool SendMonarchRequest(const MonarchRequest& request) {
    return SendUser(net::kRouteWorld, request.type, [&](Sm_w& w) { return request.WriteBody(w); });
}
