#pragma once
// The samsara skill picker of the creation dialog, opened with (number of
// candidates): every samsara skill, and the selected one's description for
// that many heroes. OK answers (1, (skill id)); Cancel answers (0).
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class Samsara_CSelectSkillDialog : public CommonBasisScene {
public:
    static std::shared_ptr<Samsara_CSelectSkillDialog> create();
    void OpenInit() override;
    void OnButton_ok(engine::Widget* sender);
    void OnButton_cancel(engine::Widget* sender);
    int GetSelectedSkill() const { return selectedSkill_; }

private:
    bool init();
    void LVSelectItem(engine::Widget* row);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* tips_ = nullptr;
    int selectedSkill_ = 0;
};
