#include "war_view/WarOrderSend.h"

#include "net/MessageNumber.h"
#include "net/Sm_w.h"
#include "net/workRunSys.h"

bool SendWarOrder(const war::OrderValues& values) {
    if (values.size() > war::kOrderValueLimit) return false;
    // The user header (8 bytes), the count and the values; Sm_w keeps one
    // byte of its capacity free.
    const int bytes = static_cast<int>(8 + 4 * (1 + values.size()));
    Sm_w request(bytes + 1);
    request.CreateUser(net::ToServer::kWarOrder, 0);
    request.WriteBuff32(static_cast<int>(values.size()));
    for (int32_t value : values) request.WriteBuff32(value);
    workRunSys::Instance()->Send_2(request.GetBuff());
    return true;
}
