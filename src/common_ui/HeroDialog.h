#pragma once
// The hero pick list of one corps: its working heroes, ordered by one entry
// of their attribute list, highest first (equal values in ascending hero id),
// names in the hero's quality colour. Opened with (corps id, attribute index);
// an index outside the attribute list lists nothing. OK answers (1, (corps
// id, selected hero id)), the hero id 0 when the list is empty; Cancel (0).
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class HeroDialog : public CommonBasisScene {
public:
    static std::shared_ptr<HeroDialog> create();
    void OpenInit() override;

    void OnButton_ok(engine::Widget* sender);
    void OnButton_cancel(engine::Widget* sender);
    int GetSelectedHero() const { return selectedHero_; }

private:
    bool init();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    int selectedHero_ = 0;
};
