/*
 * Requests the ranking lists on opening and shows one at a time from the copies in UserManager.
 * ShowTab is the common path for opening and for tab touches: it stores the kind, selects that box
 * alone, refills the rows and sets the tip. The message handler refills only the rows, for the
 * kind last stored, so an answer does not change the player's tab.
 */
#include "account/World_Rankings.h"

#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "app/ExternTime.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
// Tip texts run in tab order from this id, so tab 3 shows text 52112 + 3 = 52115.
constexpr int kTextTabFirst = 52112;
constexpr engine::Color3B kOwnRow{0, 255, 0};
constexpr engine::Color3B kOtherRow{139, 105, 20};
} // namespace

std::shared_ptr<World_Rankings> World_Rankings::create() {
    auto dialog = std::make_shared<World_Rankings>();
    return dialog->init() ? dialog : nullptr;
}

bool World_Rankings::init() {
    LoadRoot("world/World_Rankings.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    list_ = Seek<engine::ListView>("ListView_select", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_select", b);
    rowTemplate_->setVisible(false);
    tips_ = Seek<engine::Text>("Text_tips", b);
    for (int kind = 0; kind < kKinds; ++kind) {
        // The layout must hold CheckBox_select0 to CheckBox_select4; each box's number becomes its
        // tag, which OnCheckBox_select turns back into a kind.
        engine::CheckBox* box = Seek<engine::CheckBox>("CheckBox_select" + std::to_string(kind), b);
        box->setTag(kind);
        box->addEventListener([this](engine::CheckBox* sender, engine::CheckBoxEventType) { OnCheckBox_select(sender); });
        tabs_[kind] = box;
    }
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); });
    return true;
}

void World_Rankings::OpenInit() {
    for (unsigned short request = net::ToServer::kRankingRequestFirst;
         request < net::ToServer::kRankingRequestFirst + kKinds; ++request)
        SendUser(net::kRouteWorld, request, [](Sm_w&) { return true; });
    ShowTab(0);
}

void World_Rankings::OnMessage(unsigned short type, Sm_r&) {
    // The four earlier types cause no redraw, so this relies on the answers arriving in request
    // order.
    if (type == net::ToClient::kRankingFirst + kKinds - 1) CreateLVSelect(kind_);
}

void World_Rankings::OnCheckBox_select(engine::Widget* sender) { ShowTab(sender->getTag()); }

void World_Rankings::ShowTab(int kind) {
    if (kind < 0 || kind >= kKinds) return;
    kind_ = kind;
    // Every box is set on each call, so touching the box that is already on cannot leave all tabs
    // unselected.
    for (const auto& [tab, box] : tabs_) box->setSelected(tab == kind);
    CreateLVSelect(kind);
    tips_->setString(ui_text::Get(kTextTabFirst + kind));
}

void World_Rankings::CreateLVSelect(int kind) {
    list_->removeAllItems();
    const UserManager* users = UserManager::Instance();
    const auto it = users->rankings.find(kind);
    // A kind without stored data leaves the view empty, since the old rows are already gone.
    if (it == users->rankings.end()) return;
    for (const RankingsObject& entry : it->second) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, entry.rank);
        list_rows::SetText(row, "Text_ranking", externToString(entry.rank));
        list_rows::SetText(row, "Text_name", ui_text::NameWithId(entry.name, entry.userId));
        list_rows::SetText(row, "Text_value", externToString(entry.value));
        list_rows::SetText(row, "Text_num", externToString(entry.count));
        list_rows::SetText(row, "Text_clockST", externSTToS_Dday(entry.date));
        const engine::Color3B colour = entry.userId == users->GetOwnUserId() ? kOwnRow : kOtherRow;
        // Only direct children that are text nodes are coloured; text nested deeper keeps its own
        // colour.
        for (const engine::NodePtr& child : row->getChildren())
            if (auto* text = dynamic_cast<engine::Text*>(child.get())) text->setTextColor(colour);
    }
}

void World_Rankings::OnButton_back(engine::Widget*) { Close(); }
