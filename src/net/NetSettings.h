#pragma once

#include <string>
#include <string_view>

#include "net/LSocket.h"

// Where the client connects first and how long it waits for an answer, and
// where the payment page of the shop lies.
struct NetSettings {
    std::string accountServerHost = "127.0.0.1";
    int accountServerPort = 2000;
    ConnectLimits limits;
    // The web server of the payment page, with its scheme ("https://host" or
    // "http://host:port", no path), and the application identifier the
    // payment service issued. Empty: the shop opens no payment page.
    std::string payServer;
    std::string payAppId;
};

// Applies the network options found among the program arguments to `settings`:
//   --server HOST              account server address (a name or dotted address)
//   --server-port N            account server port (1 to 65535)
//   --resolve-timeout-ms N     longest wait for a name lookup (1 to 60000)
//   --connect-timeout-ms N     longest wait for a connection (1 to 60000)
//   --send-timeout-ms N        longest wait for one send to complete (1 to 60000)
//   --pay-server URL           the payment page's server: http:// or https://,
//                              a host (and port), nothing after it
//   --pay-app-id ID            the payment service's application identifier,
//                              1 to 64 letters and digits
// Other arguments are left for their owners. Returns false, with `error` set
// and `settings` unchanged, when one of these options has a missing or bad value.
bool ApplyNetArguments(int argc, const char* const* argv, NetSettings& settings,
                       std::string& error);

// True when `arg` is one of the options above; each takes the next argument as its value.
bool IsNetOption(std::string_view arg);
