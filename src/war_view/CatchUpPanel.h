#pragma once
// Over the war scene while the war the player comes back to is replayed up to
// the present: "Catching up…" with a bar and the frames replayed. Each frame
// it shows how far WarManager's catch-up has come; once it is over it calls
// `caughtUp` (the scene opens its map on the war as it stands) and goes.
#include <functional>
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class LoadingBar;
class Text;
} // namespace engine

class CatchUpPanel : public CommonBasisScene {
public:
    static constexpr int kZOrder = 20; // over the map and the HUD

    static std::shared_ptr<CatchUpPanel> create(std::function<void()> caughtUp);

    void OpenInit() override {}
    void update(float dt) override;

private:
    explicit CatchUpPanel(std::function<void()> caughtUp) : caughtUp_(std::move(caughtUp)) {}
    bool init();
    void Refresh();

    std::function<void()> caughtUp_;
    engine::LoadingBar* bar_ = nullptr;
    engine::Text* frames_ = nullptr;
};
