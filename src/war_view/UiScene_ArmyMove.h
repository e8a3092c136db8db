#pragma once
// Shown while the player picks a march's destination on the map (son kind
// 4 of the map view). Its back button calls the march off: it reports a
// cancel, on which the map view clears the move-order state and closes it.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class Widget;
} // namespace engine

class UiScene_ArmyMove : public CommonBasisScene {
public:
    static std::shared_ptr<UiScene_ArmyMove> create();

    void OpenInit() override {}
    void OnButton_back(engine::Widget* sender);

private:
    bool init();
};
