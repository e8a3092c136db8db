#pragma once
// The ranking lists of the world menu (son kind 8): five tabs, one per
// ranking kind; the player's own row is drawn in green. It asks for all five
// lists (140 to 144) when it opens and redraws the tab shown when the last of
// them (144) arrives.
#include <map>
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class CheckBox;
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class World_Rankings : public CommonBasisScene {
public:
    static constexpr int kKinds = 5;

    static std::shared_ptr<World_Rankings> create();
    void OpenInit() override;

    void CreateLVSelect(int kind);
    void OnCheckBox_select(engine::Widget* sender);
    void OnButton_back(engine::Widget* sender);
    int GetSelectedKind() const { return kind_; }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void ShowTab(int kind);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* tips_ = nullptr;
    std::map<int, engine::CheckBox*> tabs_;
    int kind_ = 0;
};
