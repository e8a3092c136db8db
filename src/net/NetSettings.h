#pragma once

#include <string>

#include "net/LSocket.h"

// Where the client connects first and how long it waits for an answer.
struct NetSettings {
  std::string accountServerHost = "127.0.0.1";
  int accountServerPort = 2000;
  ConnectLimits limits;
};
