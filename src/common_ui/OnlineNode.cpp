/*
 * Shows one page of online players, filtered by a state tab, and turns button clicks into requests
 * to the server. AddOnlineNews gathers entries in a map keyed by state, and UpShow rebuilds the
 * visible list from the group whose key equals the current tab, so switching tabs needs no new
 * request. The paging buttons change the page number first and then send it. SetHeader and
 * AddOnlineNews only store data, so UpShow must run after them before new data appears.
 */
#include "common_ui/OnlineNode.h"

#include <climits>

#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTextWins = 52183;
constexpr int kTextPage = 52182;
const char* const kColouredTexts[] = {"Text_name", "Text_blocks", "Text_fire", "Text_winNing"};

// Strength thresholds of the quality colours 1, 2 and 3.
constexpr int kStrengthGrade2 = 15000;
constexpr int kStrengthGrade3 = 35000;
} // namespace

std::shared_ptr<OnlineNode> OnlineNode::create() {
    auto node = std::make_shared<OnlineNode>();
    return node->init() ? node : nullptr;
}

bool OnlineNode::init() {
    LoadRoot("comm/OnlineNode.csb");
    panelWin_ = Seek<engine::Panel>("Panel_win");
    list_ = Seek<engine::ListView>("ListView_news", panelWin_);
    rowTemplate_ = Seek<engine::Panel>("Panel_news", panelWin_);
    // The template is only handed to list_rows::Add for each entry; hidden, it does not show up as
    // a row without data.
    rowTemplate_->setVisible(false);
    const std::pair<const char*, int> tabs[] = {{"CheckBox_select0", kTabIdle},
                                                {"CheckBox_select1", kTabBusy}};
    for (const auto& [name, tab] : tabs) {
        auto* box = Seek<engine::CheckBox>(name, panelWin_);
        // The tag carries the state number, which OnCheckBox_select reads back as the tab. The
        // digits in the box names are not the states: "CheckBox_select0" stands for state 2.
        box->setTag(tab);
        // The event type is ignored, so clicking the box of the current tab runs SelectTab again
        // and marks that box as selected once more.
        box->addEventListener([this](engine::CheckBox* sender, engine::CheckBoxEventType) {
            OnCheckBox_select(sender);
        });
        tabs_[tab] = box;
    }
    const std::pair<const char*, void (OnlineNode::*)(engine::Widget*)> buttons[] = {
        {"Button_first", &OnlineNode::OnButton_first},
        {"Button_top", &OnlineNode::OnButton_top},
        {"Button_lower", &OnlineNode::OnButton_lower}};
    // The init-capture copies the member pointer into each lambda; a structured binding cannot be
    // captured by its plain name before C++20, and a reference would not outlive the loop.
    for (const auto& [name, handler] : buttons)
        Seek<engine::Button>(name, panelWin_)
            ->addClickEventListener(
                [this, handler = handler](engine::Widget* w) { (this->*handler)(w); });
    info_ = Seek<engine::Text>("Text_info", panelWin_);
    return true;
}

void OnlineNode::OpenInit() {
    SelectTab(kTabIdle);
}

// The page given here replaces the one last asked for, so the next paging click counts from it.
void OnlineNode::SetHeader(int total, int page) {
    total_ = total;
    page_ = page;
}

// The whole state is the key, so an entry with state 3 is kept but shown by neither tab. Entries
// are appended without a check for duplicates; ClearEntries has to run before a new page is added,
// or the old rows stay.
void OnlineNode::AddOnlineNews(int userId, const std::string& name, int value1, int state,
                               int value3, int value4, int value5) {
    players_[state].push_back(Entry{userId, name, value1, state, value3, value4, value5});
}

// The colour is written only when the result is true, so the caller must test it first. For
// example, 14999 gives grade 1 and 15000 gives grade 2.
bool OnlineNode::StrengthColour(int strength, engine::Color3B& colour) {
    if (strength < 0) return false;
    const int grade = strength == 0                ? 0
                      : strength < kStrengthGrade2 ? 1
                      : strength < kStrengthGrade3 ? 2
                                                   : 3;
    colour = ui_text::QualityColour(grade);
    return true;
}

void OnlineNode::UpShow() {
    list_->removeAllItems();
    const UserObject* user = UserManager::Instance()->Get();
    const int ownId = user ? user->userId : 0;
    // The group is looked up with find, not operator[], so drawing a tab without players adds no
    // empty group to the map.
    if (auto it = players_.find(tab_); it != players_.end())
        for (const Entry& entry : it->second)
            AddRow(entry, ownId);
    // The page number counts from 0 and is shown as stored. The division drops the remainder, so
    // 120 players at 50 a page show 2.
    info_->setString(
        externToSprintf(ui_text::Get(kTextPage).c_str(), page_, total_ / kPageSize, total_));
}

void OnlineNode::AddRow(const Entry& entry, int ownId) {
    engine::Widget* row = list_rows::Add(list_, rowTemplate_, entry.userId);
    list_rows::SetText(row, "Text_name", ui_text::NameWithId(entry.name, entry.userId));
    list_rows::SetText(row, "Text_blocks", externToString(entry.value1));
    list_rows::SetText(row, "Text_fire", externToString(entry.value3));
    list_rows::SetText(row, "Text_winNing", ui_text::Format(kTextWins, entry.value4, entry.value5));
    engine::Widget* invite = list_rows::Widget(row, "Button_invitation");
    // State 10 is 8 + 2 and contains the blocking bit, so its button is hidden; state 2 does not
    // contain it. The player's own row offers no invitation either.
    invite->setVisible((entry.state & kStateNoInvitation) == 0 && entry.userId != ownId);
    // The listener receives only the widget, so the tag is what tells OnButton_invitation whom to
    // invite, even if the entries have been replaced meanwhile.
    invite->setTag(entry.userId);
    invite->addClickEventListener([this](engine::Widget* w) { OnButton_invitation(w); });
    engine::Color3B colour;
    if (StrengthColour(entry.value3, colour))
        for (const char* name : kColouredTexts)
            list_rows::Text(row, name)->setTextColor(colour);
}

// Every box is set from the same comparison, which makes the independent check boxes act as one
// exclusive choice.
void OnlineNode::SelectTab(int tab) {
    tab_ = tab;
    for (const auto& [t, box] : tabs_)
        box->setSelected(t == tab_);
    UpShow();
}

void OnlineNode::OnCheckBox_select(engine::CheckBox* sender) {
    SelectTab(sender->getTag());
}

// The body is a single 32-bit page number, and the lambda turns the result of the write into the
// bool it returns. The rows on screen stay as they are until UpShow runs again.
void OnlineNode::RequestPage() {
    SendUser(net::kRouteWorld, net::ToServer::kOnlineListRequest,
             [&](Sm_w& w) { return w.WriteBuff32(page_) != 0; });
}

void OnlineNode::OnButton_first(engine::Widget*) {
    page_ = 0;
    RequestPage();
}

// On page 0 the number stays 0 but the request still goes out, which asks for the first page
// afresh. A negative page from a header also ends up as 0 here.
void OnlineNode::OnButton_top(engine::Widget*) {
    page_ = page_ > 0 ? page_ - 1 : 0;
    RequestPage();
}

void OnlineNode::OnButton_lower(engine::Widget*) {
    // The server answers with the last page there is; a page taken from a
    // lying message cannot step past the largest number.
    if (page_ < INT_MAX) ++page_;
    RequestPage();
}

void OnlineNode::OnButton_invitation(engine::Widget* sender) {
    const int userId = sender->getTag();
    SendUser(net::kRouteWorld, net::ToServer::kInvitePlayer,
             [&](Sm_w& w) { return w.WriteBuff32(userId) != 0; });
}
