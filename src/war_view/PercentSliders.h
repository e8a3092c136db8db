// Resource rows with a percentage slider each, as the standing-order and the
// army dialogs show them, and the percentages the player set. A kind gets a
// stored percentage once its slider moves or its category is set at once;
// kinds never touched have none.
#pragma once

#include <functional>

#include "war/WarTypes.h"

namespace engine {
class Button;
class ListView;
class Node;
class Slider;
}  // namespace engine

class PercentSliders {
public:
    // Fills `money` (category 0) and `soldier` (category 1) with one row per
    // resource kind, each "Slider_0" tagged with the kind and standing at
    // the percentage of `start` (0 without one); `start` becomes the stored
    // percentages. `changed` runs after every change the player makes.
    void Create(const engine::Node* rowTemplate, engine::ListView* money, engine::ListView* soldier,
                const WarAmounts& start, std::function<void()> changed);
    // The buttons that set every money or soldier row to 100 or to 0.
    void BindCategoryButtons(engine::Button* money100, engine::Button* money0, engine::Button* soldier100,
                             engine::Button* soldier0);
    // Sets every slider of a category (0 money, 1 soldiers) and its stored percentage.
    void SetCategory(int category, int percent);

    const WarAmounts& Percentages() const { return percentages_; }
    // The stored percentage of a kind, 0 without one.
    int32_t PercentOf(int32_t kind) const;

private:
    void OnSlider(engine::Slider* slider);

    WarAmounts percentages_;
    engine::ListView* money_ = nullptr;
    engine::ListView* soldier_ = nullptr;
    std::function<void()> changed_;
};
