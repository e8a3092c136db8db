#pragma once
// The end of the war (map dialog kind 6): every power but the neutral one,
// with its result, level and soldier counts. Its back button leaves the war
// screen for the screen the war was started from: the world scene after a
// room war, the monarch scene after a campaign war.
#include <memory>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"

namespace engine {
class ListView;
}
class WarPower;

class UiScene_End : public CommonBasisScene {
public:
    static std::shared_ptr<UiScene_End> create();
    void OpenInit() override;
    int TitleText() const override { return ShellText::kTitleWarEnd; }

private:
    void CreateLVInfo();
    void AddRow(const WarPower& power);
    void OnButton_back();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
};
