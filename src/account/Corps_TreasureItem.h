#pragma once
// A treasure row of the corps screens: its class treasure (code, name with
// the creator's id, skill icon and name, in the colour of the grade it has
// for the player) and the hero that carries it.
#include <string>

namespace engine {
class Node;
} // namespace engine
struct UserObject;
struct UserTreasure;
struct xmlTreasureSkill;

namespace corps_lists {

struct TreasureGrade {
    bool known = false; // the class treasure is among the player's records
    int grade = 0;      // as the player sees it (one higher for its creator)
    const xmlTreasureSkill* skill = nullptr;
};

// The grade of a treasure for the player.
TreasureGrade GradeOf(const UserObject& user, const UserTreasure& treasure);
// Fills the row; an unknown class treasure shows code 999 and text 52049 in red.
TreasureGrade FillTreasureItem(engine::Node* row, const UserObject& user, const UserTreasure& treasure);

} // namespace corps_lists
