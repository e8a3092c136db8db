#pragma once
// The choice of payment way for one payment item (the open argument): two
// rows, way 0 selected at open. OK opens the chosen way's link of the item
// in the system browser and closes; Cancel only closes.
#include <memory>
#include <string>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class Buy_SelectDialog : public CommonBasisScene {
public:
    static constexpr int kWays = 2;

    static std::shared_ptr<Buy_SelectDialog> create();
    void OpenInit() override;
    int GetWay() const { return way_; }
    // The link of the item for the way; empty for an unknown item or way.
    static std::string WayLink(int itemId, int way);

    void OnButton_ok(engine::Widget* sender);
    void OnButton_cancel(engine::Widget* sender);

private:
    bool init();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    int way_ = 0;
};
