// Settings of the reference server: network, timing, limits, hashing cost
// and the start given to a new account. Everything here can be changed from
// the command line or by a test; nothing is built into the handlers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mfserver {

struct StartMoney {
  int32_t kind;
  int32_t amount;
};

struct ServerSettings {
  std::string host = "127.0.0.1";
  int accountPort = 2000;
  int gamePort = 2001;
  // Host and name the account server gives in message 12; the host defaults
  // to the listening host.
  std::string advertisedHost;
  std::string serverName = "Marchfold";

  int clientVersion = 30;     // the only client version the account server accepts
  int framePeriodMs = 300;    // pace of the war frame ticks
  int randTableSize = 1024;   // values sent in message 1001
  int64_t readyWaitMs = 10'000;   // ticks start when all humans are ready, or after this
  int64_t resultWindowMs = 5'000; // after a first result report, the others have this long
  int maxOrderValues = 256;       // values of one relayed order

  int64_t ticketLifetimeMs = 60'000;
  int64_t preLoginIdleMs = 30'000;   // a connection that has not logged in is dropped after this
  int64_t partialFrameMs = 10'000;   // a frame that stays incomplete this long drops its sender
  int64_t keepAliveMs = 20'000;      // a quiet connection gets a keep-alive frame
  int64_t sendStallMs = 30'000;      // output that makes no progress this long drops the peer
  size_t sendBufferLimit = 2u << 20; // queued output above this drops the peer
  int socketSendBuffer = 0;          // SO_SNDBUF of accepted sockets; 0 keeps the system's
  int maxConnections = 4096;

  // Password hashing cost (libsodium crypto_pwhash). Tests lower both.
  unsigned long long pwhashOps = 2;          // crypto_pwhash_OPSLIMIT_INTERACTIVE
  size_t pwhashMem = 64u << 20;              // crypto_pwhash_MEMLIMIT_INTERACTIVE
  int hashThreads = 1;                       // 0 hashes inside the event loop (fuzzing)

  // Account names and passwords accepted when a first login creates an account.
  size_t minNameBytes = 3, maxNameBytes = 24;
  size_t minPasswordBytes = 6, maxPasswordBytes = 64;
  size_t maxMasterNameBytes = 24;
  size_t maxChatBytes = 200;
  int chatHistory = 30;   // lines kept per channel and sent as message 102
  int onlinePageSize = 50;

  // The start of a new account.
  std::vector<StartMoney> startMoney = {{0, 20000}, {1, 500}, {2, 100}};
  int startHeroCount = 12;
  // Hero ids given when the content data is not available or has too few
  // heroes in its hero index; the first startHeroCount are used.
  std::vector<int32_t> fallbackHeroIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  int startCorpsId = 1;

  // Money kind 2 amounts credited by administrative request 3000, values 1 to 4.
  std::vector<int32_t> adminCreditAmounts = {60, 200, 540, 1080};

  // Folder holding the game data files ("xml/..."); empty: look for res/ next
  // to the source tree or the working directory.
  std::string contentDir;
};

}  // namespace mfserver
