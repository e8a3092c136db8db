/*
 * Shows the player's money as rows, one per kind, and offers the shop from one of them. Opening
 * the strip and the money message both run CreateLVMoney, which rebuilds the whole list from the
 * user object. A buy button's click goes through OnButton_buy to OpenSon, which takes the dialog
 * to open from the table shared by all strips.
 */
#include "common_ui/MoneyNode.h"

#include "account/StoreKeys.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/ListRows.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/user_default.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"

std::shared_ptr<MoneyNode> MoneyNode::create() {
    auto node = std::make_shared<MoneyNode>();
    return node->init() ? node : nullptr;
}

// Built on the first call, so a dialog can be registered before a strip exists.
SonTable& MoneyNode::Sons() {
    static SonTable sons;
    return sons;
}

bool MoneyNode::init() {
    LoadRoot("comm/MoneyNode.csb");
    list_ = Seek<engine::ListView>("ListView_money");
    rowTemplate_ = Seek<engine::Panel>("Panel_money");
    rowTemplate_->setVisible(false);
    return true;
}

void MoneyNode::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kMoney) CreateLVMoney();
}

void MoneyNode::CreateLVMoney() {
    UserObject* user = UserManager::Instance()->Get();
    // Leaving before the list is cleared keeps the rows already shown while there is no user.
    if (!user) return;
    list_->removeAllItems();
    const bool purchasesHidden = engine::UserDefault::Instance().getBoolForKey(StoreKeys::kLimitUnlock, false);
    for (const auto& [kind, amount] : user->money) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, kind);
        if (auto* icon = dynamic_cast<engine::ImageView*>(row->findByPath("Image_money")))
            icon->loadTexture(externToSprintf("mMoney%d.png", kind), engine::TextureResType::SpriteFrame);
        list_rows::SetText(row, "Text_num", externToString(amount));
        engine::Widget* buy = list_rows::Widget(row, "Button_buy");
        const bool offersShop = kind == kShopMoneyKind && !purchasesHidden;
        buy->setVisible(offersShop);
        // The click handler receives the button and not the row, so the button needs the kind as
        // its own tag; for kind 2 the shop opens with the parameters (2).
        buy->setTag(kind);
        if (offersShop) buy->addClickEventListener([this](engine::Widget* w) { OnButton_buy(w); });
    }
}

void MoneyNode::OnButton_buy(engine::Widget* sender) {
    OpenSon(_Son::Shop, {sender->getTag()});
}

CommonBasisScene* MoneyNode::OpenSon(_Son son, std::vector<int> params) {
    return OpenSonWith(static_cast<int>(son), std::move(params), Sons().Get(static_cast<int>(son)));
}
