#include "Options.h"

#include <charconv>
#include <cstring>

namespace mfserver {

namespace {
bool ToInt(const std::string& text, long long low, long long high, long long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= low && out <= high;
}
}  // namespace

std::string Usage() {
  return "usage: marchfold-server --db PATH [--host 127.0.0.1] [--account-port 2000]\n"
         "                        [--game-port 2001] [--frame-ms 300] [--advertise-host HOST]\n"
         "                        [--content DIR] [--pwhash-ops N] [--pwhash-mem BYTES]\n"
         "       marchfold-server --db PATH --grant-admin NAME | --revoke-admin NAME\n";
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& message) {
  ServerSettings& s = out.settings;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      message = Usage();
      return false;
    }
    if (i + 1 >= argc) {
      message = "missing value after " + flag + "\n" + Usage();
      return false;
    }
    std::string value = argv[++i];
    long long n = 0;
    auto number = [&](long long low, long long high) {
      if (ToInt(value, low, high, n)) return true;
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
    } else if (flag == "--grant-admin") {
      out.grantAdmin = value;
    } else if (flag == "--revoke-admin") {
      out.revokeAdmin = value;
    } else if (flag == "--account-port") {
      if (!number(0, 65535)) return false;
      s.accountPort = static_cast<int>(n);
    } else if (flag == "--game-port") {
      if (!number(0, 65535)) return false;
      s.gamePort = static_cast<int>(n);
    } else if (flag == "--frame-ms") {
      if (!number(20, 10000)) return false;
      s.framePeriodMs = static_cast<int>(n);
    } else if (flag == "--pwhash-ops") {
      if (!number(1, 100)) return false;
      s.pwhashOps = static_cast<unsigned long long>(n);
    } else if (flag == "--pwhash-mem") {
      if (!number(8192, 4LL << 30)) return false;
      s.pwhashMem = static_cast<size_t>(n);
    } else {
      message = "unknown option " + flag + "\n" + Usage();
      return false;
    }
  }
  if (out.dbPath.empty()) {
    message = "--db PATH is required\n" + Usage();
    return false;
  }
  return true;
}

}  // namespace mfserver
