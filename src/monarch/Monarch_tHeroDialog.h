#pragma once
// The player's heroes at work on a territory, opened with (territory id):
// the heroes in state 1 whose corps number names the territory, each with
// its type, attributes and their treasure bonuses, group cost, soldier kinds
// and the treasure it carries; and their number.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
} // namespace engine
struct UserHero;

class Monarch_tHeroDialog : public CommonBasisScene {
public:
    // The state of a hero at work on a territory.
    static constexpr int kAtWork = 1;

    static std::shared_ptr<Monarch_tHeroDialog> create();
    void OpenInit() override;

private:
    bool init();
    void FillRow(engine::Node* row, const UserHero& hero);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Node* panelB_ = nullptr;
};
