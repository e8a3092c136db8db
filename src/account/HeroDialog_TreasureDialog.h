#pragma once
// The treasure picker of a hero, opened with (hero id): the player's
// treasures carried by no hero (tab 0) or by one (tab 1), page by page. A free
// treasure goes to the hero (126) and the picker closes; a carried one is
// taken off its hero (129).
#include <memory>

#include "account/Corps_Tabs.h"
#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class HeroDialog_TreasureDialog : public CommonBasisScene {
public:
    static std::shared_ptr<HeroDialog_TreasureDialog> create();
    void OpenInit() override;
    void OnButton_back(engine::Widget* sender);
    void OnButton_go(int treasureId);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void CreateLVTreasure();
    void AddLVTreasure(int rows);
    void LVSelectItem(engine::Widget* row);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* tips_ = nullptr;
    corps_lists::Tabs tabs_;
};
