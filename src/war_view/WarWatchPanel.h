#pragma once
// The controls over a watched recording: pause and play, the speed (each
// press steps x1, x2, x4, x8, x16 and round again), a minute to jump to, and
// the war's time shown against the recording's length. Keys: Space pauses
// and plays, 1 to 5 choose the speed.
#include <memory>

#include "app/CommonBasisScene.h"

class WarWatch;
namespace engine {
class Button;
class Text;
class TextField;
class Widget;
} // namespace engine

class WarWatchPanel : public CommonBasisScene {
public:
    static constexpr int kZOrder = 10; // over the map and its dialogs

    static std::shared_ptr<WarWatchPanel> create(WarWatch& watch);

    void OpenInit() override {}
    void update(float dt) override;

    void OnButton_pause(engine::Widget* sender);
    void OnButton_speed(engine::Widget* sender);
    void OnButton_jump(engine::Widget* sender);

private:
    explicit WarWatchPanel(WarWatch& watch) : watch_(watch) {}
    bool init();
    bool OnKey(int key);
    void Refresh();

    WarWatch& watch_;
    engine::Button* pause_ = nullptr;
    engine::Button* speed_ = nullptr;
    engine::TextField* minute_ = nullptr;
    engine::Text* state_ = nullptr;
};
