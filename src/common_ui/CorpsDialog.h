#pragma once
// The corps pick list: one row per corps of the player with its heroes by
// type, group level and treasure level. OK answers (1, (selected corps id)),
// 0 when the player has none; Cancel answers (0).
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class CorpsDialog : public CommonBasisScene {
public:
    static std::shared_ptr<CorpsDialog> create();
    void OpenInit() override;

    void OnButton_ok(engine::Widget* sender);
    void OnButton_cancel(engine::Widget* sender);
    int GetSelectedCorps() const { return selectedCorps_; }

private:
    bool init();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    int selectedCorps_ = 0;
};
