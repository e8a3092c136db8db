#pragma once
// The money strip of the world menu and the monarch map: one row per money
// kind of the player, redrawn when the money changes (message 112). On the
// row of kind 2, while purchases are not hidden (stored flag limitUnlock),
// the buy button opens the shop, son 0, when an area has registered it.
#include <memory>

#include "app/CommonBasisScene.h"
#include "common_ui/SonTable.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class MoneyNode : public CommonBasisScene {
public:
    enum class _Son { Shop = 0 };
    // The money kind whose row offers the shop.
    static constexpr int kShopMoneyKind = 2;

    static std::shared_ptr<MoneyNode> create();
    // The dialogs the strip opens, by son kind.
    static SonTable& Sons();

    void OpenInit() override { CreateLVMoney(); }
    void CreateLVMoney();
    void OnButton_buy(engine::Widget* sender);
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
};
