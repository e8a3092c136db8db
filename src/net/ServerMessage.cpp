#include "net/ServerMessage.h"

#include "app/TransmitterNews.h"
#include "net/MessageNumber.h"
#include "net/workRunSys.h"

ServerMessage::ServerMessage(const TransmitterNews& news)
    : reader(news) {
    if (!reader.SetReadPosition(2)) return;
    type = static_cast<unsigned short>(reader.ReadBuff16());
    ok = !reader.EndIsErr();
}

void SendDirect(unsigned short command, const std::function<void(Sm_w&)>& fill) {
    // Room for the largest frame: a fixed small buffer would silently drop a
    // field that does not fit (32 four-byte characters each in the account and
    // the password already pass 256 bytes) and send the request without it.
    Sm_w writer(static_cast<int>(TCP_MSG_BASE::kMaxFrame));
    writer.CreateCommand(command);
    fill(writer);
    workRunSys::Instance()->Send(writer.GetBuff()->Bytes(), static_cast<int>(writer.GetLen()));
}

bool SendUser(int route, unsigned short command, const std::function<bool(Sm_w&)>& fill, int capacity) {
    Sm_w writer(capacity);
    writer.CreateUser(command, 0);
    if (!fill(writer)) return false;
    workRunSys& net = *workRunSys::Instance();
    const TCP_MSG_BASE* inner = writer.GetBuff();
    return (route == net::kRouteWar ? net.Send_2(inner) : net.Send_1(inner)) > 0;
}
