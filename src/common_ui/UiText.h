#pragma once
// Texts of the text table as the screens show them: by number, formatted
// with numbers, and the shared forms (a name with its user id, a corps name
// in its colour, the quality colours).
#include <cstddef>
#include <string>

#include "engine/types.h"

namespace ui_text {

// The text with that id (empty when the table has none).
std::string Get(int id);
// The text used as a format for up to three integers.
std::string Format(int id, int a, int b = 0, int c = 0);
// Text 51016: a name with the user id written in decimal.
std::string NameWithId(const std::string& name, int userId);
// The name of corps number `corps` (text 52140 + number) and its colour; a
// number outside 0 to 6 has no name text of its own and is drawn in white.
std::string CorpsName(int corps);
engine::Color3B CorpsColour(int corps);
// The colour of quality grade 0 to 3 (of a hero, a skill, a player's
// strength); any other grade is drawn in white.
constexpr int kQualityGrades = 4;
engine::Color3B QualityColour(int quality);
// A grade above 3 (a class treasure of grade 3 seen by its creator) is shown
// as grade 3, one below 0 as grade 0.
int ClampQuality(int grade);

} // namespace ui_text
