#pragma once
// The powers of the war (map dialog kind 7, from the HUD's power button):
// one list per team, a row per power with its player, type, flag, levels,
// samsara skill and whether it has left the war. Built each time it opens.
#include <memory>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"

namespace engine {
class ListView;
}
class WarPower;

class UiScene_PowerInfo : public CommonBasisScene {
public:
    static std::shared_ptr<UiScene_PowerInfo> create();
    void OpenInit() override;
    int TitleText() const override { return ShellText::kTitlePowers; }

private:
    void CreateLVPower();
    engine::NodePtr PowerRow(const WarPower& power);

    engine::ListView* teams_[2] = {nullptr, nullptr};
    engine::Node* rowTemplate_ = nullptr;
};
