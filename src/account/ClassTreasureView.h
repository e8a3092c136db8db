#pragma once
// What the class treasure screens show of a class treasure skill: its icon
// and its description for a grade (the grade a player sees, one higher for
// the creator of the class treasure, is clamped to the grades 0 to 3).
#include <string>

namespace engine {
class Node;
} // namespace engine
struct xmlTreasureSkill;

namespace class_treasure_view {

// The sprite frame "treasureIcon/icon_%d.jpg" of the skill, on the node's
// picture when it is one.
void SetIcon(engine::Node* image, const xmlTreasureSkill* skill);
// The description for the grade: tips (3), text4 (2), text5 (1), text6 (0).
std::string Description(const xmlTreasureSkill* skill, int grade);

} // namespace class_treasure_view
