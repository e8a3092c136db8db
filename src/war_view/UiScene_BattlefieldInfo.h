#pragma once
// The outcome of a battle (battle view dialog kind 0), opened with
// (battlefield id): one row per side with its power, whether it won, and the
// soldiers and heroes it lost. A battlefield that has left the war (its end
// is announced in the frame that removes it) shows the outcome its battle
// view saw last.
#include <cstdint>
#include <memory>

#include "app/CommonBasisScene.h"
#include "war_view/BattleOutcome.h"

namespace engine {
class ListView;
}
class WarObject;

class UiScene_BattlefieldInfo : public CommonBasisScene {
public:
    static std::shared_ptr<UiScene_BattlefieldInfo> create();
    // The outcome to show when the battlefield is no longer in the war.
    void SetLastSeen(const BattleOutcome& outcome) { lastSeen_ = outcome; }
    void OpenInit() override;

private:
    void AddRow(WarObject& war, const BattleOutcome& outcome, int side, engine::Node* rowTemplate);

    BattleOutcome lastSeen_;
    engine::ListView* list_ = nullptr;
};
