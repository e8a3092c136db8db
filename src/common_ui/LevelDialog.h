#pragma once
// The power level dialog: the pattern levels up to the highest one offered,
// with the description rows of the selected level. Opened with (current
// level, highest level, values...); OK answers (1, (chosen level, values...)),
// Cancel answers (0).
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class LevelDialog : public CommonBasisScene {
public:
    static std::shared_ptr<LevelDialog> create();
    void OpenInit() override;

    void OnButton_ok(engine::Widget* sender);
    void OnButton_cancel(engine::Widget* sender);
    // The chosen level: the current level until a row is selected.
    int GetLevel() const { return level_; }

private:
    bool init();
    void LVLevelSelectItem(engine::Widget* row);

    engine::ListView* levels_ = nullptr;
    engine::Node* levelTemplate_ = nullptr;
    engine::ListView* tips_ = nullptr;
    engine::Node* tipTemplate_ = nullptr;
    int level_ = 0;
};
