/*
 * Switches between a collapsed menu, the chat box and the online list, and forwards the root
 * layer's chat and online calls to those two panels. init creates both panels and ties the tab
 * boxes to SelectTab, which is the one place that changes tab_, panel visibility and the menu's
 * position. The forwarding methods use chat_ and online_ unchecked, which holds because create
 * returns a menu only after init has set both.
 */
#include "common_ui/NodeMenu.h"

#include "common_ui/ChatNode.h"
#include "common_ui/OnlineNode.h"
#include "engine/controls.h"

std::shared_ptr<NodeMenu> NodeMenu::create() {
    auto menu = std::make_shared<NodeMenu>();
    return menu->init() ? menu : nullptr;
}

bool NodeMenu::init() {
    LoadRoot("comm/NodeMenu.csb");
    // The chat box and the online list live as long as the menu; they are
    // its children, not sons, and take no events.
    auto chat = ChatNode::create();
    auto online = OnlineNode::create();
    if (!chat || !online) return false;
    chat->Open(this, 0, {});
    online->Open(this, 0, {});
    chat_ = chat.get();
    online_ = online.get();
    for (int tab = Collapsed; tab <= Online; ++tab) {
        // The boxes are named CheckBox_select0 to CheckBox_select2 after the _Tab values, and the
        // tag carries that value back to OnCheckBox_select.
        auto* box = Seek<engine::CheckBox>("CheckBox_select" + std::to_string(tab));
        box->setTag(tab);
        box->addEventListener([this](engine::CheckBox* sender, engine::CheckBoxEventType) {
            OnCheckBox_select(sender);
        });
        tabs_[tab] = box;
    }
    // The tabs stay above the two panels they open.
    GetRootNode()->setLocalZOrder(1);
    return true;
}

void NodeMenu::OnCheckBox_select(engine::CheckBox* sender) {
    SelectTab(sender->getTag());
}

void NodeMenu::SelectTab(int tab) {
    tab_ = tab;
    // Setting the boxes from tab_ overrides the toggle of the touched box, so touching the active
    // tab again leaves it selected.
    for (const auto& [t, box] : tabs_)
        box->setSelected(t == tab_);
    // A hidden chat box takes no more keys, nor sends on Enter.
    if (tab_ != Chat) chat_->EndTyping();
    chat_->setVisible(false);
    online_->setVisible(false);
    switch (tab_) {
    case Chat:
        chat_->setVisible(true);
        setPosition(0, 0);
        break;
    case Online:
        // Asked for on each selection of this tab, so touching it again requests the page anew.
        online_->RequestPage();
        online_->setVisible(true);
        setPosition(0, 0);
        break;
    // Collapsed and unknown tab values end here, with both panels already hidden above.
    default:
        setPosition(kCollapsedX, 0);
        break;
    }
}

void NodeMenu::SelectChatChannel(int channel) {
    chat_->SelectShow(channel);
}

void NodeMenu::AddChatNews(int channel, int time, int userId, const std::string& name,
                           const std::string& text, engine::Color3B colour) {
    chat_->AddChatNews(channel, time, userId, name, text, colour);
}

// Old entries go before the new header is set, so players added after this call belong to the new
// page.
void NodeMenu::ResetOnline(int total, int page) {
    online_->ClearEntries();
    online_->SetHeader(total, page);
}

void NodeMenu::AddOnlineNews(int userId, const std::string& name, int value1, int state, int value3,
                             int value4, int value5) {
    online_->AddOnlineNews(userId, name, value1, state, value3, value4, value5);
}

void NodeMenu::ShowOnline() {
    online_->UpShow();
}
