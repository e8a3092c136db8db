/*
 * Stores chat lines per channel and mirrors the shown channel in a list view. AddChatNews stores
 * every accepted line but draws it only if channel_ matches; switching channels rebuilds the list
 * from the store. Both ways go through AddShow, so they give the same order and limit. Outgoing
 * text is taken from the field and sent on channel_.
 */
#include "common_ui/ChatNode.h"

#include "app/ExternTime.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/PlainText.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTextToAllies = 52060;
constexpr int kTextToAll = 52061;
constexpr int kTextSend = 52062;
// On the war channel the first value of request 103 says who hears the line.
constexpr int kWarScopeAllies = 0;
constexpr int kWarScopeAll = 1;

bool IsChannel(int channel) {
    return channel >= 0 && channel < ChatNode::kChannelCount;
}
} // namespace

std::shared_ptr<ChatNode> ChatNode::create() {
    auto node = std::make_shared<ChatNode>();
    return node->init() ? node : nullptr;
}

bool ChatNode::init() {
    LoadRoot("comm/ChatNode.csb");
    panelWin_ = Seek<engine::Panel>("Panel_win");
    list_ = Seek<engine::ListView>("ListView_news", panelWin_);
    rowTemplate_ = Seek<engine::Panel>("Panel_news", panelWin_);
    rowTemplate_->setVisible(false);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        auto* box = Seek<engine::CheckBox>("CheckBox_select" + std::to_string(channel), panelWin_);
        // The tag ties the box to its channel: OnCheckBox_select reads the channel from it.
        box->setTag(channel);
        box->addEventListener([this](engine::CheckBox* sender, engine::CheckBoxEventType) {
            OnCheckBox_select(sender);
        });
        boxes_[channel] = box;
    }
    field_ = Seek<engine::TextField>("TextField_news", panelWin_);
    field_->setMaxBytes(kMaxLineBytes);
    // Enter sends as the first send button does.
    field_->addSubmitListener([this](engine::TextField*) { onButton_send0(send0_); });
    send0_ = Seek<engine::Button>("Button_send0", panelWin_);
    send0_->addClickEventListener([this](engine::Widget* w) { onButton_send0(w); });
    send1_ = Seek<engine::Button>("Button_send1", panelWin_);
    send1_->addClickEventListener([this](engine::Widget* w) { onButton_send1(w); });
    return true;
}

// Null until the channel has received its first line.
const std::deque<ChatNode::_ChatNews>* ChatNode::GetLines(int channel) const {
    auto it = lines_.find(channel);
    return it == lines_.end() ? nullptr : &it->second;
}

void ChatNode::AddChatNews(int channel, int time, int userId, const std::string& name,
                           const std::string& text, engine::Color3B colour) {
    // Only the four channels are kept: a server naming others cannot make
    // the box hold more than 4 x 30 lines.
    if (!IsChannel(channel)) return;
    std::deque<_ChatNews>& lines = lines_[channel];
    lines.push_back(_ChatNews{userId, name, text, time, colour});
    // The 31st line pushes out the oldest, which is at the front.
    if (lines.size() > kLinesKept) lines.pop_front();
    if (channel == channel_) AddShow(lines.back());
}

void ChatNode::AddShow(const _ChatNews& line) {
    engine::NodePtr row = rowTemplate_->clone();
    row->setVisible(true);
    // New rows go in at the top, so the row removed at the bottom when the list is over its limit
    // is the oldest.
    list_->insertCustomItem(row, 0);
    if (list_->getItemCount() > kLinesKept) list_->removeLastItem();
    list_rows::SetText(row.get(), "Text_clockST", externSTToS_year(line.time), line.colour);
    list_rows::SetText(row.get(), "Text_name", ui_text::NameWithId(line.name, line.userId),
                       line.colour);
    list_rows::SetText(row.get(), "Text_text", line.text);
}

void ChatNode::SelectShow(int channel) {
    auto it = boxes_.find(channel);
    if (it != boxes_.end()) OnCheckBox_select(it->second);
}

void ChatNode::OnCheckBox_select(engine::CheckBox* sender) {
    channel_ = sender->getTag();
    // Every box is set, including the touched one, so exactly one stays selected even if the touch
    // had just switched it off.
    for (const auto& [tag, box] : boxes_)
        box->setSelected(tag == channel_);
    list_->removeAllItems();
    // Stored lines run from oldest to newest and each goes in on top of the last, which leaves the
    // newest at the top.
    if (const std::deque<_ChatNews>* lines = GetLines(channel_))
        for (const _ChatNews& line : *lines)
            AddShow(line);
    const bool war = channel_ == War;
    // Only the war channel has two audiences. There the first button, and so Enter, speaks to
    // allies and the second to everyone; elsewhere the first is a plain send.
    send1_->setVisible(war);
    send0_->setTitleText(ui_text::Get(war ? kTextToAllies : kTextSend));
    if (war) send1_->setTitleText(ui_text::Get(kTextToAll));
}

void ChatNode::EndTyping() {
    field_->detachWithIME();
}

std::string ChatNode::TakeLine() {
    std::string text = field_->getString();
    // The field is emptied even when SendLine then finds nothing to send.
    field_->setString("");
    return std::string(net::CutUtf8(text, kMaxLineBytes));
}

void ChatNode::SendLine(bool toAll) {
    const std::string text = TakeLine();
    if (text.empty()) return;
    const int channel = channel_;
    const bool war = channel == War;
    // Request 103; on the war route it starts with who hears the line.
    SendUser(war ? net::kRouteWar : net::kRouteWorld, net::ToServer::kChatLine, [&](Sm_w& w) {
        // The order of the fields is fixed: a war line to allies is 0, 2, text, and a world line
        // is 0, text. The first write that fails stops the rest and makes the result false.
        return (!war || w.WriteBuff32(toAll ? kWarScopeAll : kWarScopeAllies)) && w.WriteBuff32(channel) &&
               w.WriteString(text);
    });
}

void ChatNode::onButton_send0(engine::Widget*) { SendLine(false); }

void ChatNode::onButton_send1(engine::Widget*) { SendLine(true); }
