#pragma once
// Shared helpers of the screens: colours written in the data tables and the
// marking of list-view rows with their three background pictures.

#include "engine/types.h"

#include <string>

namespace engine {
class ListView;
class Node;
} // namespace engine

class CommonUiManager {
public:
    static CommonUiManager* Instance();

    static constexpr const char* kRowNormal = "UI_wjbz_dikuang_004.png";
    static constexpr const char* kRowSelected = "UI_wjbz_dikuang_004_c.png";
    static constexpr const char* kRowMarked = "UI_wjbz_dikuang_004_b.png";

    // "r,g,b" in decimal: each component by the leading-digits rule, keeping
    // its low 8 bits; missing components are 0 (an empty text is black).
    engine::Color3B QualityText(const std::string& text) const;
    // Every row of the list gets the normal background except `selected`,
    // which gets the selected one. A row not in the list selects nothing.
    void ListViewSelect(const engine::Node* selected, engine::ListView* list) const;
    // Rows of `list` whose tag is the tag of some row of `other` get the
    // marked background; every other row gets the normal one.
    void ListViewSet(engine::ListView* list, engine::ListView* other) const;

private:
    CommonUiManager() = default;
};
