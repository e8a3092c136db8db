#pragma once
// The players asking to join the own hegemony, with their standing; OK
// accepts the selected one (165) and the dialog stays open for the next.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class Hegemony_HallApplyDialog : public CommonBasisScene {
public:
    static std::shared_ptr<Hegemony_HallApplyDialog> create();
    void OpenInit() override { CreateLVApplicant(); }

    void CreateLVApplicant();
    void OnButton_ok(engine::Widget* sender);
    int GetSelectedApplicant() const { return selected_; }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    int selected_ = 0;
};
