/*
 * Builds the accounts of a load run in a scratch database and copies the finished file into place.
 * The game data is loaded first because the starting heroes come from it; the accounts that log in
 * follow, then the ranked ones with made-up money and war results.
 */
#include "LoadDatabase.h"

#include <unistd.h>

#include <filesystem>

#include "Database.h"
#include "GameContent.h"
#include "PasswordHasher.h"

namespace mfload {

bool MakeLoadDatabase(const std::string& dbPath, const std::string& contentDir, const LoadAccounts& accounts,
                      std::string& error) {
  mfserver::GameContent content = mfserver::GameContent::Minimal();
  std::string problem;
  if (!mfserver::GameContent::Load(contentDir, content, problem)) {
    error = "game data: " + problem;
    return false;
  }
  namespace fs = std::filesystem;
  const fs::path scratch = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  // The process id keeps simultaneous runs from sharing a scratch file.
  const std::string built = (scratch / ("mf-load-" + std::to_string(getpid()) + ".sqlite")).string();
  {
    auto db = mfserver::Database::Open(built, error);
    if (!db) return false;
    mfserver::PlayerStart start;
    start.heroIds = content.StartHeroes(12);
    start.money = {{0, 20000}, {1, 500}, {2, 100}};
    // start is captured by reference, so the money is what it holds at the call; the ranked loop
    // changes it and must stay last.
    auto create = [&](const std::string& name, const std::string& hash) {
      if (db->CreateAccount(name, hash, start)) return true;
      error = "cannot create the account " + name;
      return false;
    };
    // One hash serves a whole group, so the costly one is computed once.
    std::string cheapHash, costlyHash;
    if (!mfserver::PasswordHasher::Hash(kPassword, 1, 8192, cheapHash) ||
        !mfserver::PasswordHasher::Hash(kPassword, accounts.ops, accounts.mem, costlyHash)) {
      error = "cannot hash";
      return false;
    }
    for (const std::string& name : accounts.cheap)
      if (!create(name, cheapHash)) return false;
    for (const std::string& name : accounts.costly)
      if (!create(name, costlyHash)) return false;
    for (int i = 0; i < accounts.ranked; ++i) {
      // Spreads the money the same way in each run: i = 1 gives 8,919, i = 12 gives 6,028.
      start.money = {{0, 1000 + (i * 7919) % 90000}, {1, 500}};
      if (!create("ranked" + std::to_string(i), "-")) return false;
      const int32_t id = db->FindAccount("ranked" + std::to_string(i))->id;
      // i = 9 records four results of true and one of false; i = 5 records none.
      std::vector<std::pair<int32_t, bool>> wars(static_cast<size_t>(i % 5), {id, true});
      if (i % 3 == 0) wars.emplace_back(id, false);
      db->RecordWarResults(wars);
    }
  }
  std::error_code ec;
  fs::copy_file(built, dbPath, fs::copy_options::overwrite_existing, ec);
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(built + suffix);
  // Looked at after the removal, so the scratch files go even when the copy failed.
  if (ec) error = "cannot copy the database: " + ec.message();
  return !ec;
}

}  // namespace mfload
