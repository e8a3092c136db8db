#pragma once
// The settings dialog of the world menu: the music switch, kept in the
// stored flag background.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class CheckBox;
class Widget;
} // namespace engine

class World_Sys : public CommonBasisScene {
public:
    static std::shared_ptr<World_Sys> create();
    void OpenInit() override {}

    void CBBackgroundEvent(engine::CheckBox* sender, bool selected);
    void onButton_back(engine::Widget* sender);

private:
    bool init();
};
