/*
 * Turns the command line into settings and commands in one pass from left to right. Flags that
 * take a number or a rate are rows of two tables, which serve both the parsing and the usage text,
 * so a new one needs only a row and its settings field. The other flags have a branch in
 * ParseOptions and a line written out in Usage. A refusal returns false with the reason in the
 * message and leaves the flags before it applied, so the options are not to be used then.
 */
#include "Options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace mfserver {

namespace {

// The whole text must be one decimal number: "12a", "+5", " 5" and an empty text fail, as does a
// number too large for the type. The result may already be overwritten when the range test fails,
// so callers use it only after true.
bool ToInt(const std::string& text, long long low, long long high, long long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= low && out <= high;
}

// The bounds are inclusive. The setter is a plain function pointer, so the lambdas in the table
// cannot capture anything.
struct NumberFlag {
  const char* flag;
  const char* help;
  long long low, high;
  void (*set)(ServerSettings&, long long);
};

// The setters cast without checking, so a row's bounds have to keep the value within its field's
// type; this matters when a bound is raised. A setter may also convert the unit: a memory budget
// of 64 MiB is stored as 67108864 bytes.
const NumberFlag kNumbers[] = {
    {"--account-port", "port of the account server (0: a free one)", 0, 65535,
     [](ServerSettings& s, long long v) { s.accountPort = static_cast<int>(v); }},
    {"--game-port", "port of the game server (0: a free one)", 0, 65535,
     [](ServerSettings& s, long long v) { s.gamePort = static_cast<int>(v); }},
    {"--frame-ms", "war frame period (below 20 only for tests: every client must keep up)", 1, 10000,
     [](ServerSettings& s, long long v) { s.framePeriodMs = static_cast<int>(v); }},
    {"--war-seed", "draw each war's random table from this seed and the war id (0: fresh random values)", 0,
     4294967295LL, [](ServerSettings& s, long long v) { s.warSeed = static_cast<uint32_t>(v); }},
    {"--pwhash-ops", "password hashing passes", 1, 100,
     [](ServerSettings& s, long long v) { s.pwhashOps = static_cast<unsigned long long>(v); }},
    {"--pwhash-mem", "password hashing memory in bytes", 8192, 4LL << 30,
     [](ServerSettings& s, long long v) { s.pwhashMem = static_cast<size_t>(v); }},
    {"--hash-threads", "threads of the password hashing pool", 1, 64,
     [](ServerSettings& s, long long v) { s.hashThreads = static_cast<int>(v); }},
    {"--max-connections", "connections at once", 1, 1 << 20,
     [](ServerSettings& s, long long v) { s.maxConnections = static_cast<int>(v); }},
    {"--memory-budget-mib", "memory of all connections' input and output queues", 1, 1 << 20,
     [](ServerSettings& s, long long v) { s.memoryBudget = static_cast<size_t>(v) << 20; }},
    {"--socket-send-buffer", "send buffer of each accepted socket in bytes (0: the system's)", 0, 64 << 20,
     [](ServerSettings& s, long long v) { s.socketSendBuffer = static_cast<int>(v); }},
    {"--frames-per-round", "frames handled per connection per loop round", 1, 4096,
     [](ServerSettings& s, long long v) { s.framesPerRound = static_cast<int>(v); }},
    {"--orders-per-frame", "a war member's orders relayed between two ticks", 1, 4096,
     [](ServerSettings& s, long long v) { s.ordersPerFrame = static_cast<int>(v); }},
    {"--held-orders", "a member's orders that wait for later ticks before more are refused", 0, 4096,
     [](ServerSettings& s, long long v) { s.heldOrders = static_cast<int>(v); }},
    {"--rejoin-grace-ms", "how long a dropped war member may take to come back", 0, 24LL * 3600 * 1000,
     [](ServerSettings& s, long long v) { s.rejoinGraceMs = v; }},
    {"--checks-per-address", "password checks waiting at once per address (0: no limit)", 0, 1 << 20,
     [](ServerSettings& s, long long v) { s.checksPerAddress = static_cast<int>(v); }},
    {"--pre-login-per-address", "connections not logged in per address (0: no limit)", 0, 1 << 20,
     [](ServerSettings& s, long long v) { s.preLoginPerAddress = static_cast<int>(v); }},
    {"--settlement-period-s", "seconds of one settlement period of the territories", 1, 1LL << 31,
     [](ServerSettings& s, long long v) { s.campaign.settlementPeriodSeconds = v; }},
    {"--contest-enlist-s", "seconds of the hegemony contest's enlistment", 1, 1LL << 31,
     [](ServerSettings& s, long long v) { s.campaign.enlistSeconds = v; }},
    {"--contest-war-s", "seconds of the hegemony contest's war stage", 1, 1LL << 31,
     [](ServerSettings& s, long long v) { s.campaign.contestSeconds = v; }},
    {"--contest-truce-s", "seconds of the hegemony contest's truce", 1, 1LL << 31,
     [](ServerSettings& s, long long v) { s.campaign.truceSeconds = v; }},
    {"--contest-level", "level of the computer powers of a hegemony contest war", 1, 80,
     [](ServerSettings& s, long long v) { s.campaign.contestLevel = static_cast<int32_t>(v); }},
};

// Limits given as N/S: at most N in any S seconds; 0 for none.
struct RateFlag {
  const char* flag;
  const char* help;
  // A pointer to the member lets the parser write to whichever limit the matching row names.
  RateLimit ServerSettings::*limit;
};

const RateFlag kRates[] = {
    {"--chat-lines", "chat lines per player", &ServerSettings::chatLines},
    {"--invitations-sent", "invitations a player sends", &ServerSettings::invitationsSent},
    {"--invitations-received", "invitations a player is shown", &ServerSettings::invitationsReceived},
    {"--database-requests", "rankings, names, corps saves, VIP and mail lists per player",
     &ServerSettings::databaseRequests},
    {"--failed-checks-per-address", "wrong passwords per address before it must wait",
     &ServerSettings::failedChecksPerAddress},
    {"--failed-checks-per-account", "wrong passwords per account (from untrusted addresses)",
     &ServerSettings::failedChecksPerAccount},
};

// "5/60" becomes 5 in 60000 ms. No limit is written as "0" alone; "0/60" is refused because a
// count starts at 1.
bool ToRate(const std::string& text, RateLimit& out) {
  long long count = 0, seconds = 0;
  if (text == "0") {
    out = RateLimit{};
    return true;
  }
  // Only the first slash divides the text, so "5/60/2" fails on its second part, "60/2".
  const size_t slash = text.find('/');
  if (slash == std::string::npos || !ToInt(text.substr(0, slash), 1, 1 << 20, count) ||
      !ToInt(text.substr(slash + 1), 1, 86400, seconds))
    return false;
  out = RateLimit{static_cast<int>(count), seconds * 1000};
  return true;
}

// "KIND=AMOUNT,..." for the money of a new account.
bool ToStartMoney(const std::string& text, std::vector<StartMoney>& out) {
  // Items gather in a local list, so a bad one leaves the caller's money as it was.
  std::vector<StartMoney> money;
  size_t at = 0;
  // The end of the text counts as a last comma, and the step past it ends the loop: "0=5,1=7" is
  // read at 0 and at 4, then stops at 8. With <= rather than <, an empty text or a trailing comma
  // yields an empty item, which is refused.
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    const size_t equals = item.find('=');
    long long kind = 0, amount = 0;
    if (equals == std::string::npos || !ToInt(item.substr(0, equals), 0, 1000, kind) ||
        !ToInt(item.substr(equals + 1), 0, 2147483647, amount))
      return false;
    money.push_back(StartMoney{static_cast<int32_t>(kind), static_cast<int32_t>(amount)});
    at = comma + 1;
  }
  // The list replaces the default money rather than adding to it. A kind given twice stays in it
  // twice.
  out = std::move(money);
  return true;
}

// At least one space follows even a text that fills the width, so a long flag never runs into its
// help.
std::string Pad(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string Usage() {
  std::string u =
      "usage: marchfold-server --db PATH [options]\n"
      "       marchfold-server --db PATH --grant-admin NAME | --revoke-admin NAME\n"
      "       marchfold-server --db PATH --send-mail NAME REWARDS TEXT [--mail-title TITLE]\n"
      "         mails the account NAME; REWARDS is \"kind,id,amount\" items joined by \";\"\n"
      "         (kind 0 money of kind id, 1 copies of class treasure id, 2 days of VIP grade id)\n"
      "options (defaults in server/README.md):\n"
      "  --host ADDRESS                  address to listen on (127.0.0.1)\n"
      "  --advertise-host HOST           host named to clients in message 12 (the --host)\n"
      "  --content DIR                   game data folder holding xml/\n"
      "  --start-money KIND=AMOUNT,...   the money of a new account (0=20000,1=500,2=100,3=2000)\n"
      "  --sandbox-purchases on|off      take request 178 as a paid purchase (off)\n";
  // The width of 32 lines the help up with the lines written out above:
  // "--failed-checks-per-address N/S" has 31 characters and gets one space.
  for (const NumberFlag& f : kNumbers) u += "  " + Pad(std::string(f.flag) + " N", 32) + f.help + "\n";
  for (const RateFlag& f : kRates) u += "  " + Pad(std::string(f.flag) + " N/S", 32) + f.help + "\n";
  return u;
}

// A single-valued flag given twice keeps its last value. False also comes back for a help request,
// which the caller tells from an error by the help field.
bool ParseOptions(int argc, char** argv, Options& out, std::string& message) {
  ServerSettings& s = out.settings;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Help is looked for before any value is asked for, so it works as the last argument and
    // without a database path.
    if (flag == "--help" || flag == "-h") {
      out.help = true;
      message = Usage();
      return false;
    }
    if (flag == "--send-mail") {
      // The last of the three values must still be inside argv: with the flag at 1, argc has to be
      // at least 5.
      if (i + 3 >= argc) {
        message = "--send-mail needs NAME REWARDS TEXT\n" + Usage();
        return false;
      }
      // An earlier --mail-title may have made the command already; making it anew would lose that
      // title.
      if (!out.sendMail) out.sendMail.emplace();
      MailCommand& mail = *out.sendMail;
      mail.account = argv[i + 1];
      mail.rewards = argv[i + 2];
      mail.text = argv[i + 3];
      // The loop's own step then moves past the third value.
      i += 3;
      continue;
    }
    // Each flag from here on takes exactly one value, which is used as it stands even when it
    // begins with dashes.
    if (i + 1 >= argc) {
      message = "missing value after " + flag + "\n" + Usage();
      return false;
    }
    const std::string value = argv[++i];
    auto bad = [&] {
      message = "bad value for " + flag + ": " + value + "\n";
      return false;
    };
    if (flag == "--db") {
      out.dbPath = value;
    } else if (flag == "--host") {
      s.host = value;
    } else if (flag == "--advertise-host") {
      s.advertisedHost = value;
    } else if (flag == "--content") {
      s.contentDir = value;
    } else if (flag == "--sandbox-purchases") {
      if (value != "on" && value != "off") return bad();
      s.sandboxPurchases = value == "on";
    } else if (flag == "--grant-admin") {
      out.grantAdmin = value;
    } else if (flag == "--revoke-admin") {
      out.revokeAdmin = value;
    } else if (flag == "--mail-title") {
      // The title may come before --send-mail, so it can start a command that has no account yet;
      // the check after the loop catches one that never gets it.
      if (!out.sendMail) out.sendMail.emplace();
      out.sendMail->title = value;
    } else if (flag == "--start-money") {
      if (!ToStartMoney(value, s.startMoney)) return bad();
    } else if (auto n = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                     [&](const NumberFlag& f) { return flag == f.flag; });
               n != std::end(kNumbers)) {
      // The setter runs only after the range test, so a refused number leaves its setting alone.
      long long v = 0;
      if (!ToInt(value, n->low, n->high, v)) return bad();
      n->set(s, v);
    } else if (auto r = std::find_if(std::begin(kRates), std::end(kRates),
                                     [&](const RateFlag& f) { return flag == f.flag; });
               r != std::end(kRates)) {
      // ToRate writes to the setting itself, but only when the text is accepted.
      if (!ToRate(value, s.*(r->limit))) return bad();
    } else {
      message = "unknown option " + flag + "\n" + Usage();
      return false;
    }
  }
  // This can be judged only after the last argument, since the two mail flags may come in either
  // order.
  if (out.sendMail && out.sendMail->account.empty()) {
    message = "--mail-title goes with --send-mail NAME REWARDS TEXT\n" + Usage();
    return false;
  }
  if (out.dbPath.empty()) {
    message = "--db PATH is required\n" + Usage();
    return false;
  }
  return true;
}

}  // namespace mfserver
