#pragma once
// The class treasures tied to a territory, opened with (territory id): each
// with its skill and its share of the territory's yield (the territory
// keeps 600; a treasure weighs 400, 160, 64 or 25 by its grade), in the
// colour of its grade, one higher for the player's own treasures.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
} // namespace engine

class Monarch_tTreasureDialog : public CommonBasisScene {
public:
    static std::shared_ptr<Monarch_tTreasureDialog> create();
    void OpenInit() override;

private:
    bool init();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
};
