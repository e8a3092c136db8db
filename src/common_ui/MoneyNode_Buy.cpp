/*
 * Lists the payment items, opens the choice of payment way for the selected one, and sends the
 * player to a payment page when the server names a purchase. init takes the nested content
 * template out of the row template, and CreateLV clones both to build the rows. Selecting a row
 * sets selectedItem_ and the description text. The payment page does not depend on that selection:
 * OnMessage reads the player and item from the message and passes them to OpenPaymentPage.
 */
#include "common_ui/MoneyNode_Buy.h"

#include "app/ExternFormat.h"
#include "common_ui/Buy_SelectDialog.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/PaymentPage.h"
#include "common_ui/RewardRow.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/open_link.h"
#include "engine/report.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/FieldReader.h"
#include "net/MessageNumber.h"
#include "net/workRunSys.h"

std::shared_ptr<MoneyNode_Buy> MoneyNode_Buy::create() {
    auto shop = std::make_shared<MoneyNode_Buy>();
    return shop->init() ? shop : nullptr;
}

bool MoneyNode_Buy::init() {
    LoadRoot("comm/MoneyNode_Buy.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_back(w);
    });
    Seek<engine::Button>("Button_buy", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_buy(w);
    });
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    list_ = Seek<engine::ListView>("ListView_select", b);
    text_ = Seek<engine::Text>("Text_text", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_select", b);
    rowTemplate_->setVisible(false);
    engine::Node* content = Seek<engine::Panel>("ListView_money/Panel_money", rowTemplate_);
    // The clone has to come before removeAllItems below, which takes the original out of its list.
    // The member keeps the copy alive for as long as the shop exists.
    contentTemplate_ = content->clone();
    contentTemplate_->setVisible(false);
    Seek<engine::ListView>("ListView_money", rowTemplate_)->removeAllItems();
    BindDialogKeys(
        *this, [this] { OnButton_back(nullptr); }, [this] { OnButton_buy(nullptr); });
    return true;
}

void MoneyNode_Buy::CreateLV() {
    list_->removeAllItems();
    const auto select = [this](engine::Widget* row) { SelectItem(row); };
    for (const auto& [id, item] : XmlManager::Instance()->BuyPayments()) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, id, select);
        list_rows::SetText(row, "Text_title", item.name);
        list_rows::SetText(row, "Text_rmb", externToString(item.price));
        FillContents(row, id);
    }
    // Choosing the first row also sets selectedItem_ and the description, so Buy has an item
    // without a touch. With no payment items, selectedItem_ keeps its value, 0 in a new shop.
    list_rows::ChooseFirst(list_, select);
}

// Fills the inner list of one item row. Contents are grouped by kind and then by id, and each pair
// gets its own row: two ids under one kind and one under another give three rows. An unknown item
// or a row without the inner list is left as it is.
void MoneyNode_Buy::FillContents(engine::Node* row, int itemId) {
    const xmlBuyPayment* item = XmlManager::Instance()->GetxmlBuyPayment(itemId);
    auto* contents = Find<engine::ListView>("ListView_money", row);
    if (!item || !contents) return;
    contents->removeAllItems();
    for (const auto& [kind, byId] : item->contents)
        for (const auto& [id, amount] : byId)
            reward_row::Fill(list_rows::Add(contents, contentTemplate_.get(), id), kind, id,
                             amount);
}

void MoneyNode_Buy::SelectItem(engine::Widget* row) {
    selectedItem_ = row->getTag();
    const xmlBuyPayment* item = XmlManager::Instance()->GetxmlBuyPayment(selectedItem_);
    // An id missing from the table clears the text, so the description of the item chosen before
    // does not linger.
    text_->setString(item ? item->text3 : std::string());
}

void MoneyNode_Buy::OnButton_buy(engine::Widget*) {
    OpenSon(_Son::Select, {selectedItem_});
}

void MoneyNode_Buy::OnButton_back(engine::Widget*) {
    Close();
}

CommonBasisScene* MoneyNode_Buy::OpenSon(_Son son, std::vector<int> params) {
    // The factory ignores the son kind and makes a Buy_SelectDialog for whatever is passed, so a
    // further _Son value would need its own choice here.
    return OpenSonWith(
        static_cast<int>(son), std::move(params),
        []() -> std::shared_ptr<CommonBasisScene> { return Buy_SelectDialog::create(); });
}

void MoneyNode_Buy::OnMessage(unsigned short type, Sm_r& reader) {
    if (type != net::ToClient::kPurchaseResult) return;
    FieldReader in(reader);
    int playerId = 0, itemId = 0;
    // The player id comes first in the message, then the item id. If either read fails, no page is
    // opened.
    if (in.Int(playerId) && in.Int(itemId)) OpenPaymentPage(playerId, itemId);
}

void MoneyNode_Buy::OpenPaymentPage(int playerId, int itemId) {
    const xmlBuyPayment* item = XmlManager::Instance()->GetxmlBuyPayment(itemId);
    if (!item) return;
    const NetSettings& settings = workRunSys::Instance()->GetSettings();
    // The item id comes from the caller, while name and price are looked up in the local table;
    // the row selected in the shop plays no part.
    const std::string address = payment_page::Address(settings.payServer, settings.payAppId,
                                                      playerId, itemId, item->name, item->price);
    // An empty address is taken as missing configuration: it is reported once and the browser is
    // left alone.
    if (address.empty()) {
        engine::ReportOnce("shop: no payment page is configured (--pay-server and --pay-app-id)");
        return;
    }
    if (!engine::OpenURL(address)) engine::ReportOnce("shop: the payment page could not be opened");
}
