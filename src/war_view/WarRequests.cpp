#include "war_view/WarRequests.h"

#include "net/MessageNumber.h"
#include "net/Sm_w.h"
#include "net/workRunSys.h"

namespace WarRequests {

namespace {

// User header, the count and the values, with a byte to spare: a writer
// refuses an append that would fill it to the last byte.
int OrderCapacity(std::size_t values) { return static_cast<int>(8 + 4 + 4 * values + 1); }

void SendEmpty(unsigned short command) {
    Sm_w request(OrderCapacity(0));
    request.CreateUser(command, 0);
    workRunSys::Instance()->Send_2(request.GetBuff());
}

} // namespace

void SendReady() { SendEmpty(net::ToServer::kWarReady); }

void SendLeave() { SendEmpty(net::ToServer::kWarLeave); }

bool SendOrder(const std::vector<std::int32_t>& values) {
    if (values.empty() || values.size() > kMaxOrderValues) return false;
    Sm_w request(OrderCapacity(values.size()));
    request.CreateUser(net::ToServer::kWarOrder, 0);
    request.WriteBuff32(static_cast<int>(values.size()));
    for (std::int32_t value : values) request.WriteBuff32(value);
    workRunSys::Instance()->Send_2(request.GetBuff());
    return true;
}

} // namespace WarRequests
