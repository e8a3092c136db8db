#pragma once
// A set of heroes a samsara skill is made of (the creation candidates, a
// shop offer's heroes, a skill's heroes) as the samsara screens show it:
// counts by type, heroes owned and not, the summed group cost, the hero
// cells and the overlap with each corps.
#include <array>
#include <map>
#include <string>

namespace engine {
class Node;
class Text;
} // namespace engine
struct UserCorps;
struct UserObject;

namespace samsara_view {

struct Summary {
    std::array<int, 4> types{0, 0, 0, 0}; // heroes of each type
    int owned = 0;
    int notOwned = 0;
    int cost = 0; // summed group cost
    int count = 0;
};

// heroes: hero id -> anything, used as a set. Heroes the data does not know
// count as not owned, of no type and costing nothing.
Summary Summarise(const UserObject& user, const std::map<int, int>& heroes);
// "Text_num0" to "Text_num3" under `panel` = the type counts.
void ShowTypeCounts(engine::Node* panel, const Summary& summary);
// Text 52165 with the owned and not-owned counts, the cost, the limit and the
// effect of the set's size / 100; green while the cost is within the limit.
void ShowCostLine(engine::Text* text, const Summary& summary);
// Text 52167 with `inCorps` of the skill's `total` heroes and the effect of
// `inCorps` / 100.
std::string CorpsShareLine(int inCorps, int total);

// A hero cell: type icon and name, the name in black when the player does not
// own the hero or its state is not 0, else in its quality colour.
void FillHeroCell(engine::Node* cell, const UserObject& user, int heroId);
// Heroes of the set that are heroes of the corps.
int Overlap(const UserCorps& corps, const std::map<int, int>& heroes);
// A corps row: "Text_corps" = its name in its colour, "Text_overlap" = the
// overlap, green when 0 and red otherwise.
void FillCorpsOverlap(engine::Node* row, int corpsId, int overlap);

} // namespace samsara_view
