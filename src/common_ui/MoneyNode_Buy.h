#pragma once
// The shop, opened from the money strip: one row per payment item with its
// name, price and contents; the selected item's description below. "Buy"
// opens the choice of payment way for the selected item. When the server
// names a purchase (message 174) while the shop is open, the shop opens that
// purchase's payment page in the system browser. Nothing is bought here: the
// money changes only when the server sends it again (message 112).
#include <memory>

#include "app/CommonBasisScene.h"
#include "engine/node.h"

namespace engine {
class ListView;
class Text;
class Widget;
} // namespace engine

class MoneyNode_Buy : public CommonBasisScene {
public:
    enum class _Son { Select = 0 };

    static std::shared_ptr<MoneyNode_Buy> create();
    void OpenInit() override { CreateLV(); }
    void CreateLV();
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params);
    int GetSelectedItem() const { return selectedItem_; }

    void OnButton_buy(engine::Widget* sender);
    void OnButton_back(engine::Widget* sender);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void SelectItem(engine::Widget* row);
    void FillContents(engine::Node* row, int itemId);
    void OpenPaymentPage(int playerId, int itemId);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    // The template of one content of a row, taken out of the row template's
    // own list so that a new row's list starts empty.
    engine::NodePtr contentTemplate_;
    engine::Text* text_ = nullptr;
    int selectedItem_ = 0;
};
