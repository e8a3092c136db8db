#pragma once
// The notice of rewards received (message 111), opened by the root layer:
// one row per kind and id, in ascending order, a repeated kind and id
// showing its last amount. It only closes; it answers nobody.
#include <map>
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class ReceiveDialog : public CommonBasisScene {
public:
    static std::shared_ptr<ReceiveDialog> create();
    void OpenInit() override {}
    void OnButton_cancel(engine::Widget* sender);
    // kind -> id -> amount
    const std::map<int, std::map<int, int>>& GetReceived() const { return received_; }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void ShowRows();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    std::map<int, std::map<int, int>> received_;
};
