/*
 * Prices, numbers, writes and reads back class treasures, and counts and hands out the players'
 * copies, all through the caller's transaction. A class treasure is one row in class_treasure plus
 * one row per territory in class_treasure_territory, which Create splits and Find joins again.
 * Nothing here commits, so when Create or GiveCopy returns 0 the caller must let its own work
 * fail.
 */
#include "ClassTreasury.h"

#include <algorithm>

#include "Statement.h"
#include "account/AccountPrices.h"

namespace mfserver::treasury {

namespace {

// Row ids are 64-bit, the ids of the tables' users 32-bit: one outside 1 to INT32_MAX becomes 0,
// the failure value.
int32_t ToId(int64_t rowId) { return rowId > 0 && rowId <= INT32_MAX ? static_cast<int32_t>(rowId) : 0; }

}  // namespace

int64_t CreationPrice(Transaction& tx, int32_t skillId) {
  int64_t price = kClassTreasureBasePrice;
  for (Statement& s = tx.Sql("SELECT grade FROM class_treasure WHERE skill = ?").Bind(skillId); s.Step() == SQLITE_ROW;)
    price += ClassTreasureCreationStep(s.Int(0));
  return price;
}

int32_t NextCode(Transaction& tx, int32_t skillId) {
  // Three existing rows give code 4. The new row must be inserted before the next code is asked
  // for, or both get the same one.
  Statement& s = tx.Sql("SELECT COUNT(*) FROM class_treasure WHERE skill = ?").Bind(skillId);
  const int32_t count = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  s.Start();
  return count + 1;
}

int32_t Create(Transaction& tx, const ClassTreasureRow& row) {
  if (!tx.Sql("INSERT INTO class_treasure(code, skill, creator, name, grade) VALUES(?, ?, ?, ?, ?)")
           .Bind(row.code)
           .Bind(row.skillId)
           .Bind(row.creator)
           .Bind(row.name)
           .Bind(row.grade)
           .Run())
    return 0;
  const int32_t id = ToId(tx.LastInsertId());
  int position = 0;
  // A failure here leaves the rows above written in the open transaction. The position keeps the
  // order of the list, which Find sorts by.
  for (int32_t territory : row.territories)
    if (!id || !tx.Sql("INSERT INTO class_treasure_territory(class_treasure, position, territory) VALUES(?, ?, ?)")
                    .Bind(id)
                    .Bind(position++)
                    .Bind(territory)
                    .Run())
      return 0;
  return id;
}

std::optional<ClassTreasureRow> Find(Transaction& tx, int32_t id) {
  Statement& s = tx.Sql("SELECT id, code, skill, creator, name, grade FROM class_treasure WHERE id = ?").Bind(id);
  std::optional<ClassTreasureRow> row;
  // The grade (column 5) is read before the name (column 4) to follow the order of the struct's
  // fields.
  if (s.Step() == SQLITE_ROW) row = ClassTreasureRow{s.Int(0), s.Int(1), s.Int(2), s.Int(3), s.Int(5), s.Text(4), {}};
  s.Start();
  if (!row) return row;
  for (Statement& t = tx.Sql("SELECT territory FROM class_treasure_territory WHERE class_treasure = ? ORDER BY position")
                          .Bind(id);
       t.Step() == SQLITE_ROW;)
    row->territories.push_back(t.Int(0));
  return row;
}

int64_t CopyPrice(const ClassTreasureRow& row, int32_t buyer) {
  // For a row of grade 2 the creator's price is computed from 3.
  const int32_t seen = row.grade + (row.creator == buyer ? 1 : 0);
  return std::max(0, ClassTreasureBuyPrice(seen, row.code));
}

int32_t CopiesHeld(Transaction& tx, int32_t player) {
  Statement& s = tx.Sql("SELECT COUNT(*) FROM treasure WHERE player = ?").Bind(player);
  const int32_t count = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  s.Start();
  return count;
}

int32_t GiveCopy(Transaction& tx, int32_t player, int32_t classTreasureId) {
  if (!tx.Sql("INSERT INTO treasure(player, class_treasure, hero) VALUES(?, ?, 0)").Bind(player).Bind(classTreasureId).Run())
    return 0;
  return ToId(tx.LastInsertId());
}

}  // namespace mfserver::treasury
