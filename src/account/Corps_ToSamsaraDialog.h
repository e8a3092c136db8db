#pragma once
// Binding a samsara skill to a corps, opened with (corps id): the player's
// skills bound to no corps (tab 0) or to one (tab 1); the selected skill's
// heroes with those of this corps marked, and its effect for them. A free
// skill is bound to this corps (131) and the dialog closes; a bound one is
// unbound from its corps (134).
#include <memory>

#include "account/Corps_Tabs.h"
#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class Corps_ToSamsaraDialog : public CommonBasisScene {
public:
    static std::shared_ptr<Corps_ToSamsaraDialog> create();
    void OpenInit() override;
    void OnButton_back(engine::Widget* sender);
    void OnButton_go(int samsaraId);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    int CorpsId() const;
    void CreateLVSamsara();
    void LVSelectItem(engine::Widget* row);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::ListView* heroes_ = nullptr;
    engine::Node* heroTemplate_ = nullptr;
    engine::Text* tips_ = nullptr;
    engine::Text* tips1_ = nullptr;
    corps_lists::Tabs tabs_;
};
