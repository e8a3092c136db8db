/*
 * Drives the connection step by step and passes what happened on it to the main event bus. Start
 * hands the socket `socketEvents` to report into; RunNoWhile runs the socket, drains those reports
 * and posts them as bus events. In the other direction, Send_1 and Send_2 pick a route,
 * SendWrapped builds the outer frame around the message, and Send writes the bytes to the socket.
 */
#include "net/workRunSys.h"

#include <list>

#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "net/MessageNumber.h"
#include "net/Sm_w.h"

workRunSys* workRunSys::Instance() {
    static workRunSys* instance = new workRunSys();
    return instance;
}

workRunSys::workRunSys() {
    socket.SetLimits(settings.limits);
}

int workRunSys::Start(std::string newHost, int newPort) {
    host = std::move(newHost);
    port = newPort;
    // The socket gets the text of the member, not of the parameter, so the pointer outlives this
    // call until `host` changes.
    return socket.NewSocket(host.c_str(), port, &socketEvents);
}

void workRunSys::RunNoWhile() {
    socket.Run();
    std::list<ClientNews> news;
    socketEvents.CreateReadList(news);
    for (const ClientNews& item : news) {
        switch (item.kind) {
        case ClientNews::kConnected:
            MainEvent::Instance()->AddNews(EventCode::NetConnected);
            break;
        case ClientNews::kFrame:
            // The payload points into `item.bytes`, which lives only until `news` goes out of
            // scope at the end of this step.
            MainEvent::Instance()->AddNews(EventCode::NetMessage, item.bytes.data(),
                                           static_cast<unsigned>(item.bytes.size()));
            break;
        case ClientNews::kClosed:
            MainEvent::Instance()->AddNews(EventCode::NetClosed);
            break;
        default:
            break;
        }
    }
}

unsigned workRunSys::Send(const char* data, int length) {
    if (data == nullptr || length <= 0) return 0;
    return socket.stoc_write(data, static_cast<unsigned>(length));
}

void workRunSys::Close() {
    socket.CloseSocket();
}

bool WriteWrapped(Sm_w& out, std::int32_t route, const TCP_MSG_BASE& inner) {
    out.CreateCommand(net::ToServer::kWrapper);
    out.WriteBuff32(route);
    return out.WriteTCP_MES_BASE(&inner) != 0;
}

unsigned workRunSys::SendWrapped(const TCP_MSG_BASE* inner, int route) {
    if (inner == nullptr) return 0;
    // The slack of 16 exceeds the 8 bytes put before `inner`: a 100-byte message gets a capacity
    // of 116 for a 108-byte frame.
    Sm_w wrapper(static_cast<int>(inner->GetLength()) + 16);
    if (!WriteWrapped(wrapper, route, *inner)) return 0;
    return Send(wrapper.GetBuff()->Bytes(), static_cast<int>(wrapper.GetLen()));
}

unsigned workRunSys::Send_1(const TCP_MSG_BASE* inner) {
    return SendWrapped(inner, net::kRouteWorld);
}
unsigned workRunSys::Send_2(const TCP_MSG_BASE* inner) {
    return SendWrapped(inner, net::kRouteWar);
}

void workRunSys::SetSettings(const NetSettings& value) {
    settings = value;
    socket.SetLimits(settings.limits);
}

void workRunSys::Reset() {
    // The connection goes before the queue is drained, so none of its reports is left for the next
    // one.
    socket.Abandon();
    std::list<ClientNews> dropped;
    socketEvents.CreateReadList(dropped);
    settings = NetSettings{};
    socket.SetLimits(settings.limits);
    host = "127.0.0.1";
    port = 1102;
    loginState = 0;
    loginTicket.clear();
    gameServerName.clear();
    gameServerHost.clear();
    gameServerPort = 0;
}
