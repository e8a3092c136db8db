// The database a load run starts from, as a busy server would hold it: many
// offline players with money, wins and losses spread over them (for the
// rankings and names), the load players with cheap password hashes (so that
// a thousand of them log in quickly), and a few accounts hashed at the
// server's real cost (so that wrong passwords cost what they would).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace mfload {

inline constexpr const char* kPassword = "load-password";

struct LoadAccounts {
  int ranked = 0;                   // "ranked<i>", never online
  std::vector<std::string> cheap;   // password kPassword, cheapest hash
  std::vector<std::string> costly;  // password kPassword, hashed at ops and mem
  unsigned long long ops = 1;
  size_t mem = 8192;
};

// Writes the accounts into a new database at dbPath (built in memory-backed
// storage, then copied). False with a reason.
bool MakeLoadDatabase(const std::string& dbPath, const std::string& contentDir, const LoadAccounts& accounts,
                      std::string& error);

}  // namespace mfload
