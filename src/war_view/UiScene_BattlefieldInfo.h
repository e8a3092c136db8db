#pragma once
// The outcome of a battle (battle view dialog kind 0), opened with
// (battlefield id): one row per side with its power, whether it won, and the
// soldiers and heroes it lost. A battle that has ended stays in the war,
// closed, so its outcome can still be shown.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
}
class WarBattlefield;
class WarObject;

class UiScene_BattlefieldInfo : public CommonBasisScene {
public:
    static std::shared_ptr<UiScene_BattlefieldInfo> create();
    void OpenInit() override;

private:
    void AddRow(WarObject& war, const WarBattlefield& battlefield, int side, engine::Node* rowTemplate);

    engine::ListView* list_ = nullptr;
};
