#pragma once

#include <cstdint>
#include <string>

#include "net/ClientNewsManager.h"
#include "net/LSocket.h"
#include "net/NetSettings.h"
#include "net/TCP_MSG_BASE.h"

class Sm_w;

// Writes the command-31 frame that carries `inner` (a whole user-header
// message) on `route`: the command header, the 32-bit route, then `inner`.
// `out` needs a capacity above inner's length + 8. False, with the frame not
// to be sent, when it does not fit in `out` or in the largest frame.
bool WriteWrapped(Sm_w& out, std::int32_t route, const TCP_MSG_BASE& inner);

// The process's one network object: the connection, its event queue, and the
// hand-over fields of the account check (filled by the connect scene, read by
// the login scene). The main loop calls RunNoWhile once per frame, which turns
// what the socket reported into bus events 100 (connected), 101 (one whole
// frame, as payload) and 102 (closed).
class workRunSys {
public:
    static workRunSys* Instance();

    virtual ~workRunSys() = default;

    // Stores host and port and starts connecting; returns LSocket::NewSocket's
    // result. The result needs no test: the connection is seen as event 100,
    // a failure as event 102 (GetCloseReason tells why) on a later step.
    virtual int Start(std::string host, int port);
    // One pump step.
    virtual void RunNoWhile();

    // Connects to the account server named by the settings.
    int StartAccountServer() {
        return Start(settings.accountServerHost, settings.accountServerPort);
    }

    unsigned Send(const char* data, int length);
    void Close();
    // Send an inner message (a user-header message) wrapped in a command-31
    // frame on route 1 (world) or route 2 (war). Nothing is sent when the
    // wrapped frame would exceed the largest frame. Return the bytes sent.
    unsigned Send_1(const TCP_MSG_BASE* inner);
    unsigned Send_2(const TCP_MSG_BASE* inner);

    // Why the last connection (or attempt) ended.
    CloseReason GetCloseReason() const { return socket.GetCloseReason(); }
    bool IsConnecting() const { return socket.IsConnecting(); }

    void SetSettings(const NetSettings& value);
    const NetSettings& GetSettings() const { return settings; }

    // Closes any connection without a report, empties the event queue and puts
    // every field back to its first value (used between tests).
    void Reset();
    // The descriptor of the connection (-1 when none), for tests that wait on it.
    int GetSocketForTest() const { return socket.GetSocket(); }
    // The bytes the connection has read so far (0 when none), for tests that
    // wait until the client has taken in what they sent.
    std::uint64_t GetReceivedForTest() const { return socket.GetReceived(); }

    std::string host = "127.0.0.1";
    int port = 1102;
    int loginState = 0;
    std::string loginTicket;
    std::string gameServerName;
    std::string gameServerHost;
    int gameServerPort = 0;

protected:
    workRunSys();

private:
    unsigned SendWrapped(const TCP_MSG_BASE* inner, int route);

    NetSettings settings;
    LSocket socket;
    ClientNewsManager socketEvents;
};
