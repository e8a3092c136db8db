/*
 * Turns numbers into the texts and colours that screens show. The texts come from XmlManager's
 * text table, and some serve as format strings, so their placeholders must match the types and
 * order of the arguments passed here. The colours come from fixed arrays, with white for a number
 * outside them.
 */
#include "common_ui/UiText.h"

#include "app/ExternFormat.h"
#include "data/XmlManager.h"

namespace ui_text {

namespace {
constexpr int kTextNameWithId = 51016;
constexpr int kTextCorpsFirst = 52140;
constexpr int kCorpsCount = 7;
constexpr engine::Color3B kCorpsColours[kCorpsCount] = {
    {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {127, 127, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
// Guards both the text number and the array index, so CorpsName and CorpsColour agree on which
// numbers are known.
bool IsCorpsNumber(int corps) { return corps >= 0 && corps < kCorpsCount; }
constexpr engine::Color3B kQualityColours[kQualityGrades] = {
    {255, 255, 255}, {100, 100, 255}, {255, 0, 203}, {255, 127, 0}};
} // namespace

std::string Get(int id) { return XmlManager::Instance()->GetText(id); }

std::string Format(int id, int a, int b, int c) { return externToSprintf(Get(id).c_str(), a, b, c); }

std::string NameWithId(const std::string& name, int userId) {
    // Both values go in as strings. The temporary strings live until the call has finished, so
    // their pointers stay valid during it.
    return externToSprintf(Get(kTextNameWithId).c_str(), name.c_str(), externToString(userId).c_str());
}

std::string CorpsName(int corps) {
    // Corps 3 takes text 52143, while 7 is out of range and appears as "7".
    return IsCorpsNumber(corps) ? Get(kTextCorpsFirst + corps) : externToString(corps);
}

engine::Color3B CorpsColour(int corps) {
    return IsCorpsNumber(corps) ? kCorpsColours[corps] : engine::Color3B::White();
}

engine::Color3B QualityColour(int quality) {
    return quality >= 0 && quality < kQualityGrades ? kQualityColours[quality] : engine::Color3B::White();
}

// A grade of 5 becomes 3 here, whereas QualityColour(5) on its own gives white.
int ClampQuality(int grade) { return grade < 0 ? 0 : grade >= kQualityGrades ? kQualityGrades - 1 : grade; }

} // namespace ui_text
