#pragma once
// The settings dialog of the world menu: the music switch, kept in the
// stored flag background, and the music volume, applied while the slider
// moves and kept for the next start.
#include <memory>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"

namespace engine {
class CheckBox;
class Slider;
class Text;
class Widget;
} // namespace engine

class World_Sys : public CommonBasisScene {
public:
    static std::shared_ptr<World_Sys> create();
    void OpenInit() override {}
    int TitleText() const override { return ShellText::kTitleSettings; }

    void CBBackgroundEvent(engine::CheckBox* sender, bool selected);
    void SliderMusicEvent(engine::Slider* sender);
    void onButton_back(engine::Widget* sender);

private:
    bool init();
    void ShowVolume(int percent);

    engine::Text* volume_ = nullptr;
};
