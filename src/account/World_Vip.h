#pragma once
// The VIP grades of the world menu (son kind 9): one row per grade of the VIP
// table with its expiry and its two offers, a day (the daily price) and
// thirty days (int(float(price x 30) x 0.7f)). A buy button opens the
// confirmation box (son 0); a confirmed purchase sends request 139. It asks
// for the expiry times (114) when it opens and redraws when they arrive.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class World_Vip : public CommonBasisScene {
public:
    enum class _Son { MessBox = 0 };

    static std::shared_ptr<World_Vip> create();
    void OpenInit() override;

    void CreateLVVip();
    void OnButton_buy0(engine::Widget* sender);
    void OnButton_buy1(engine::Widget* sender);
    void OnButton_back(engine::Widget* sender);
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    void Confirm(int grade, int choice);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
};
