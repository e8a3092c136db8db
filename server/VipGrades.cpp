/*
 * Adds time to a player's VIP grade by reading the old expiry and writing the new one in the
 * caller's transaction.
 */
#include "VipGrades.h"

#include <algorithm>

#include "Statement.h"

namespace mfserver::vip {

bool Extend(Transaction& tx, int32_t player, int32_t grade, int64_t seconds, int32_t now) {
  if (seconds <= 0) return false;
  Statement& s = tx.Sql("SELECT expiry FROM vip WHERE player = ? AND grade = ?").Bind(player).Bind(grade);
  const int64_t old = s.Step() == SQLITE_ROW ? s.Int64(0) : 0;
  // Resets the SELECT, so that it is no longer open when the row is written.
  s.Start();
  // With now 1000 and 300 seconds, an old expiry of 1600 becomes 1900, and one of 400 becomes
  // 1300.
  const int64_t expiry = std::max<int64_t>(now, old) + seconds;
  if (expiry > INT32_MAX) return false;
  return tx.Sql("INSERT INTO vip(player, grade, expiry) VALUES(?, ?, ?) "
                "ON CONFLICT(player, grade) DO UPDATE SET expiry = excluded.expiry")
             .Bind(player)
             .Bind(grade)
             .Bind(expiry)
             .Run() &&
         tx.Changes() == 1;
}

}  // namespace mfserver::vip
