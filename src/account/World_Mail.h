#pragma once
// The mail box of the world menu (son kind 7): the player's mail with its
// rewards, the text of the selected mail, and the button that takes the
// selected mail's rewards (request 124). It asks for the mail (123) when it
// opens and redraws when the mail arrives.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine
struct MailReward;

class World_Mail : public CommonBasisScene {
public:
    static std::shared_ptr<World_Mail> create();
    void OpenInit() override;

    void CreateLVMail();
    void OnButton_0(engine::Widget* sender);
    void OnButton_back(engine::Widget* sender);
    int GetSelectedMailId() const { return selectedMailId_; }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void LVMailSelectItem(engine::Widget* row);
    // One reward cell of a mail row.
    void FillReward(engine::Node* cell, const MailReward& reward) const;

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::NodePtr cellTemplate_; // the reward cell, taken out of the row template
    engine::Text* text_ = nullptr;
    int selectedMailId_ = 0;
};
