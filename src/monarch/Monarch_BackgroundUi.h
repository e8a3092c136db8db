#pragma once
// The strip over the territory map: back to the world menu, the settlement
// and the hegemony screens, the money display, and three clocks: the time
// to the next daily refresh, the time to the hegemony clock and the contest's
// stage. A settlement the server reports as new (110 with a first value
// other than 0) opens the settlement screen unless another screen is open.
#include <functional>
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class Text;
class Widget;
} // namespace engine
class MoneyNode;

class Monarch_BackgroundUi : public CommonBasisScene {
public:
    enum class _Son { Settlement = 0, Hegemony = 1 };
    static constexpr engine::Color3B kStageOpen{0, 255, 0};
    static constexpr engine::Color3B kStageRunning{255, 0, 0};

    static std::shared_ptr<Monarch_BackgroundUi> create();
    void OpenInit() override { SEC_UI_UPDATE(); }

    void OnButton_back(engine::Widget* sender);
    void SEC_UI_UPDATE();
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params = {});
    MoneyNode* GetMoneyNode() const { return money_; }
    // Whether a screen of the map is open over the strip: a new settlement
    // then waits for the player to open it.
    void SetMapBusy(std::function<bool()> busy) { mapBusy_ = std::move(busy); }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnEvent(TransmitterNews& news) override;

private:
    bool init();

    std::function<bool()> mapBusy_;
    MoneyNode* money_ = nullptr;
    engine::Text* updateClock_ = nullptr;
    engine::Text* hegemonyClock_ = nullptr;
    engine::Text* stage_ = nullptr;
};
