// Command line of marchfold-server.
#pragma once

#include <string>

#include "Settings.h"

namespace mfserver {

struct Options {
  std::string dbPath;
  std::string grantAdmin;  // account name to give the administrator right, then exit
  std::string revokeAdmin;
  bool help = false;  // --help: the usage was asked for
  ServerSettings settings;
};

// Parses argv; false with a message for the user (usage or the bad option).
bool ParseOptions(int argc, char** argv, Options& out, std::string& message);
std::string Usage();

}  // namespace mfserver
