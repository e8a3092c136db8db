// Settings of the reference server: network, timing, limits, hashing cost
// and the start given to a new account. Everything here can be changed from
// the command line or by a test; nothing is built into the handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CampaignSettings.h"
#include "Database.h"
#include "RateLimit.h"
#include "account/AccountNames.h"
#include "account/CorpsRules.h"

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
  // Nonzero: each war's random table is drawn from this seed and the war id,
  // so that the same wars come out of the same play (tests, demonstrations).
  uint32_t warSeed = 0;
  int64_t readyWaitMs = 10'000;   // ticks start when all humans are ready, or after this
  int maxOrderValues = 256;       // values of one relayed order
  // A member whose connection drops may log in again and play on within
  // this time; only then is his departure announced (1012). After a restart
  // a war waits this long for its players.
  int64_t rejoinGraceMs = 60'000;
  // The war streams are committed to the database at most this often; what
  // a war relays goes out to its members once it is committed.
  int64_t warCommitMs = 10;

  int64_t ticketLifetimeMs = 60'000;
  int64_t preLoginIdleMs = 30'000;   // a connection that has not logged in is dropped after this
  int64_t partialFrameMs = 10'000;   // a frame that stays incomplete this long drops its sender
  int64_t keepAliveMs = 20'000;      // a quiet connection gets a keep-alive frame
  int64_t sendStallMs = 30'000;      // output that makes no progress this long drops the peer
  int socketSendBuffer = 0;          // SO_SNDBUF of accepted sockets; 0 keeps the system's
  int maxConnections = 4096;
  // What the connections may hold in memory at most, all together: each its
  // input (at most one largest frame) and its output queue. The output queue
  // limit follows from it (OutputQueueLimit); a peer whose queue would pass
  // it is dropped.
  size_t memoryBudget = 512u << 20;
  // Fairness of the event loop: frames handled per connection per round
  // before the loop goes on to the others (the rest waits for the next round).
  int framesPerRound = 16;

  // Limits on what one player may ask for; beyond them a request is refused
  // with a red notice (at most one notice per limit and noticeIntervalMs) and
  // the connection stays.
  RateLimit chatLines{5, 5'000};
  RateLimit invitationsSent{5, 30'000};
  RateLimit invitationsReceived{5, 30'000};  // by one player, from everyone
  RateLimit databaseRequests{30, 10'000};    // rankings, names, corps saves, VIP and mail lists
  int ordersPerFrame = 8;   // a member's orders relayed between two frame ticks
  int heldOrders = 32;      // orders beyond that wait for the next ticks, up to this many
  int64_t noticeIntervalMs = 1'000;

  // Logins. Password checks are taken from the waiting addresses in turn.
  int checksPerAddress = 4;                     // checks waiting at once per source address
  RateLimit failedChecksPerAddress{20, 60'000}; // then "try again in N s" for the address
  // Failed checks of one account from addresses that have not logged into it
  // lately; then those addresses must wait, the ones that have need not.
  RateLimit failedChecksPerAccount{5, 60'000};
  int64_t trustedAddressMs = 24LL * 3600 * 1000;  // an address that logged into an account stays trusted this long
  int preLoginPerAddress = 16;  // connections not logged in yet, per source address

  // Password hashing cost (libsodium crypto_pwhash). Tests lower both.
  unsigned long long pwhashOps = 2;          // crypto_pwhash_OPSLIMIT_INTERACTIVE
  size_t pwhashMem = 64u << 20;              // crypto_pwhash_MEMLIMIT_INTERACTIVE
  int hashThreads = 2;                       // the hashing pool; 0 hashes inside the event loop (fuzzing)

  // Account names and passwords accepted when a first login creates an account.
  size_t minNameBytes = account_names::kMinNameBytes, maxNameBytes = account_names::kMaxNameBytes;
  size_t minPasswordBytes = account_names::kMinPasswordBytes, maxPasswordBytes = account_names::kMaxPasswordBytes;
  size_t maxMasterNameBytes = 24;
  size_t maxChatBytes = 200;
  int chatHistory = 30;   // lines kept per channel and sent as message 102
  int onlinePageSize = 50;

  // The start of a new account. Money of kind 3 pays for class treasures.
  std::vector<StartMoney> startMoney = {{0, 20000}, {1, 500}, {2, 100}, {3, 2000}};
  int startHeroCount = 12;
  // Hero ids given when the content data is not available or has too few
  // heroes in its hero index; the first startHeroCount are used.
  std::vector<int32_t> fallbackHeroIds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  int startCorpsId = 1;

  // Mail the server writes: to every new account, and to each winner of a
  // war (empty rewards and title: none).
  MailDraft welcomeMail{"0,1,200", "Welcome to Marchfold",
                        "Your lordship begins. Take this purse for your first wars.", 0};
  MailDraft warWinnerMail{"0,0,300", "Spoils of war", "Your side carried the field. Your share of the spoils.",
                          30 * 86400};
  int32_t moneyKinds = 4;    // money kinds 0 to moneyKinds - 1 exist
  int32_t maxTreasures = corps_rules::kMaxTreasures;  // treasures one player may hold
  int32_t samsaraOfferSeconds = 7 * 86400;  // how long a samsara offer stays in the shop
  // How a new class treasure's grade is drawn: the weights of grades 0 to 3.
  std::vector<int32_t> classTreasureGradeWeights = {50, 30, 15, 5};
  int32_t classTreasureTerritories = 3;  // territories drawn for a new class treasure

  // Money kind 2 amounts credited by administrative request 3000, values 1 to 4.
  std::vector<int32_t> adminCreditAmounts = {60, 200, 540, 1080};

  // Sandbox purchases (request 178): a player's word that he paid for a shop
  // item is taken without a payment service. Off on a real server; tests and
  // scripts/play switch it on.
  bool sandboxPurchases = false;
  size_t maxPurchaseIdBytes = 64;

  // The monarch campaign and the hegemony contest.
  CampaignSettings campaign;

  // Folder holding the game data files ("xml/..."); empty: look for res/ next
  // to the source tree or the working directory.
  std::string contentDir;

  // Where the server's log lines go (a war that a client reports otherwise
  // than the server's own copy says, a digest that differs); standard error
  // when empty.
  std::function<void(const std::string& line)> log;
  void Log(const std::string& line) const;

  // The connections accepted at once: maxConnections, or fewer when the
  // memory budget cannot give each the smallest output queue.
  int ConnectionLimit() const;
  // The most one connection's output may queue: its share of the memory
  // budget less the input it may hold.
  size_t OutputQueueLimit() const;
};

// The input one connection may hold: a largest frame and one byte more.
inline constexpr size_t kConnectionInputLimit = 65536;
// The smallest output queue limit: a largest frame must fit.
inline constexpr size_t kMinOutputQueueLimit = 65536;

}  // namespace mfserver
