/*
 * Keeps balances as one row per player and money kind, each changed by a single conditional SQL
 * statement. Whether a change took place is read from the count of changed rows, so a refusal by
 * the WHERE clause and a failed statement both come back as false.
 */
#include "Ledger.h"

#include "Statement.h"

namespace mfserver::ledger {

bool Debit(Transaction& tx, int32_t player, int32_t kind, int64_t amount) {
  if (amount < 0) return false;
  if (amount == 0) return true;
  // The balance check and the change are one statement.
  const bool ran = tx.Sql("UPDATE money SET amount = amount - ? WHERE player = ? AND kind = ? AND amount >= ?")
                       .Bind(amount)
                       .Bind(player)
                       .Bind(kind)
                       .Bind(amount)
                       .Run();
  if (!ran || tx.Changes() != 1) return false;
  tx.Changed(player);
  return true;
}

bool Credit(Transaction& tx, int32_t player, int32_t kind, int64_t amount) {
  // The insert below has no limit of its own, so a first credit is bounded here.
  if (amount < 0 || amount > kMaxBalance) return false;
  if (amount == 0) return true;
  // A later credit takes the conflict branch: on a balance of 2147483600, 47 more is taken and 48
  // changes no row.
  const bool ran = tx.Sql("INSERT INTO money(player, kind, amount) VALUES(?, ?, ?) "
                          "ON CONFLICT(player, kind) DO UPDATE SET amount = amount + excluded.amount "
                          "WHERE amount + excluded.amount <= ?")
                       .Bind(player)
                       .Bind(kind)
                       .Bind(amount)
                       .Bind(kMaxBalance)
                       .Run();
  if (!ran || tx.Changes() != 1) return false;
  tx.Changed(player);
  return true;
}

int64_t Balance(Transaction& tx, int32_t player, int32_t kind) {
  Statement& s = tx.Sql("SELECT amount FROM money WHERE player = ? AND kind = ?").Bind(player).Bind(kind);
  const int64_t amount = s.Step() == SQLITE_ROW ? s.Int64(0) : 0;
  s.Start();
  return amount;
}

}  // namespace mfserver::ledger
