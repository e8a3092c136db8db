// Command line of marchfold-server.
#pragma once

#include <optional>
#include <string>

#include "Settings.h"

namespace mfserver {

// --send-mail NAME REWARDS TEXT [--mail-title TITLE]: mail to the account
// named, then exit.
struct MailCommand {
  std::string account, rewards, text;
  std::string title = "From the administrators";
};

struct Options {
  std::string dbPath;
  std::string grantAdmin;  // account name to give the administrator right, then exit
  std::string revokeAdmin;
  std::optional<MailCommand> sendMail;
  bool help = false;  // --help: the usage was asked for
  ServerSettings settings;
};

// Parses argv; false with a message for the user (usage or the bad option).
bool ParseOptions(int argc, char** argv, Options& out, std::string& message);
std::string Usage();

}  // namespace mfserver
