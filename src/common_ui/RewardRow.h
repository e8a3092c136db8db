#pragma once
// One reward or shop content in a row: its icon in "Image_icon" and its
// amount in "Text_num", by kind: 0 money (the money kind's sprite frame),
// 1 a class treasure (its skill's icon; a treasure the player's records do
// not hold shows text 52049 in red and no icon), 2 VIP points (vip.png).
// A row of any other kind keeps what its template shows.
namespace engine {
class Node;
} // namespace engine

namespace reward_row {

enum Kind { kMoney = 0, kClassTreasure = 1, kVipPoints = 2 };

void Fill(engine::Node* row, int kind, int id, int amount);

} // namespace reward_row
