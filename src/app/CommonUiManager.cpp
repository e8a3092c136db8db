/*
 * Turns colour text into bytes and repaints list rows. The single shared object holds no data, so
 * calls depend on their arguments alone. Both list functions go over every row on each call, so
 * earlier marks need no clearing, and a call to one replaces the marks left by the other.
 */
#include "app/CommonUiManager.h"

#include "engine/list_view.h"
#include "engine/widget.h"

#include <set>

namespace {
// The usual leading-digits conversion (spaces, a sign, then digits; anything
// else ends it), wrapping like 32-bit arithmetic instead of overflowing.
std::uint8_t LowByteOfLeadingNumber(const std::string& s) {
    std::size_t pos = 0;
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r'))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
    std::uint32_t v = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') v = v * 10u + std::uint32_t(s[pos++] - '0');
    // Unsigned negation wraps, so "-1" becomes 4294967295 and its low byte 255; "300" gives 44.
    if (negative) v = 0u - v;
    return std::uint8_t(v & 0xFF);
}

// Gives a row its background picture (rows are panels or pictures).
void SetRowBackground(engine::Node* row, const char* picture) {
    // A row of any other kind keeps its look.
    if (auto* panel = dynamic_cast<engine::Panel*>(row)) panel->setBackGroundImage(picture);
    else if (auto* image = dynamic_cast<engine::ImageView*>(row)) image->loadTexture(picture);
}
} // namespace

CommonUiManager* CommonUiManager::Instance() {
    static CommonUiManager manager;
    return &manager;
}

engine::Color3B CommonUiManager::QualityText(const std::string& text) const {
    std::uint8_t c[3] = {0, 0, 0};
    std::size_t pos = 0;
    // The bound includes text.size(): "10," leaves pos at 3, where substr still gives an empty
    // part, read as 0. "255,128" stops after two parts as {255, 128, 0}.
    for (int i = 0; i < 3 && pos <= text.size(); ++i) {
        std::size_t end = text.find(',', pos);
        std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        c[i] = LowByteOfLeadingNumber(part);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return {c[0], c[1], c[2]};
}

void CommonUiManager::ListViewSelect(const engine::Node* selected, engine::ListView* list) const {
    if (!list) return;
    for (engine::Node* row : list->getItems()) SetRowBackground(row, row == selected ? kRowSelected : kRowNormal);
}

void CommonUiManager::ListViewSet(engine::ListView* list, engine::ListView* other) const {
    if (!list) return;
    // Without another list the set stays empty, and every row turns normal.
    std::set<int> tags;
    if (other)
        for (engine::Node* row : other->getItems()) tags.insert(row->getTag());
    for (engine::Node* row : list->getItems()) SetRowBackground(row, tags.count(row->getTag()) ? kRowMarked : kRowNormal);
}
