#pragma once
// The creation dialog of the class treasure screen: every treasure skill with
// the price of a new class treasure of it (the base price and a step for
// every class treasure of the skill that exists), the selected skill's price
// in green when the player's money of kind 3 covers it and red otherwise, and
// its description. "Button_ok" asks in the message box (son 0) and a
// confirmed creation sends request 125 with the skill asked about; the
// server's answer redraws the prices (108), the player's money recolours
// the price (112).
#include <memory>
#include <vector>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class ClassTreasure_Create : public CommonBasisScene {
public:
    enum class _Son { MessBox = 0 };

    static std::shared_ptr<ClassTreasure_Create> create();
    void OpenInit() override { CreateLVTreasureSkill(); }

    void CreateLVTreasureSkill();
    void OnButton_ok(engine::Widget* sender);
    void OnButton_back(engine::Widget* sender);
    int GetSelectedSkillId() const { return skillId_; }
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    void LVTreasureSelectItem(engine::Widget* row);
    void ShowPrice();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* money_ = nullptr;
    engine::Text* tips_ = nullptr;
    int skillId_ = 0;
};
