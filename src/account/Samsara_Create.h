#pragma once
// Creating a samsara skill: the player's heroes in a grid of six a row with
// the server's candidates marked, the candidates' overlap with each corps,
// their counts by type and their cost against the limit, the chosen skill,
// and the requests for new candidates (136) and for the skill (137). The
// requests go out whatever the counts; the colours are the warning.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class Button;
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class Samsara_Create : public CommonBasisScene {
public:
    enum class _Son { SelectSkill = 0 };
    static constexpr int kHeroesPerRow = 6;

    static std::shared_ptr<Samsara_Create> create();
    void OpenInit() override;

    void OnButton_back(engine::Widget* sender);
    void OnButton_selectSkill(engine::Widget* sender);
    void OnButton_update(engine::Widget* sender);
    void OnButton_ok(engine::Widget* sender);
    int GetSelectedSkill() const { return selectedSkill_; }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    void CreateHeroGrid();
    void Update();

    engine::Node* panel_ = nullptr;
    engine::ListView* grid_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Node* cellTemplate_ = nullptr;
    engine::ListView* corps_ = nullptr;
    engine::Node* corpsTemplate_ = nullptr;
    engine::Button* selectSkill_ = nullptr;
    engine::Text* tips_ = nullptr;
    int selectedSkill_ = 1;
};
