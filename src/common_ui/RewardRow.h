#pragma once
// One reward or shop content in a row: its icon in "Image_icon" and its
// amount in "Text_num", by kind: 0 money (the money kind's sprite frame),
// 1 a class treasure (its skill's icon; a treasure the player's records do
// not hold shows text 52049 in red and no icon), 2 VIP points (vip.png).
// A row of any other kind keeps what its template shows. The kinds are
// those of a mail's rewards (account/MailRewards.h).
#include <string>

namespace engine {
class Node;
} // namespace engine

namespace reward_row {

// What the row came to show.
enum class Shown { kItem, kUnknownTreasure, kUnknownKind };

Shown Fill(engine::Node* row, int kind, int id, int amount);
// The amount as its source writes it (a mail's rewards text).
Shown Fill(engine::Node* row, int kind, int id, const std::string& amountText);

} // namespace reward_row
