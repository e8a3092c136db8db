#pragma once
// The guide dialog of the world menu: one row per guide entry; touching a
// row opens the entry's link in the system browser.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class World_Guide : public CommonBasisScene {
public:
    static std::shared_ptr<World_Guide> create();
    void OpenInit() override { CreateLVGuide(); }

    void CreateLVGuide();
    void OnButton_back(engine::Widget* sender);

private:
    bool init();
    void LVGuideSelectItem(engine::Widget* row);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
};
