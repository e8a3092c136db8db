/*
 * Shows the stored mail as rows with reward cells and asks the server for the rewards of the
 * selected one. Opening sends the list request and draws at once from what UserManager already
 * holds; the kMail message later draws again. Rows are tagged with the mail id, and selecting one
 * copies that id to selectedMailId_, which the take button reads.
 */
#include "account/World_Mail.h"

#include <algorithm>

#include "account/MailRewards.h"
#include "account/UserManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/RewardRow.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
// Left offset of the text in a cell without an icon, counted again on the right when the cell is
// widened.
constexpr float kCellInset = 8;
} // namespace

std::shared_ptr<World_Mail> World_Mail::create() {
    auto dialog = std::make_shared<World_Mail>();
    return dialog->init() ? dialog : nullptr;
}

bool World_Mail::init() {
    LoadRoot("world/World_Mail.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    Seek<engine::Button>("Button_0", win)->addClickEventListener([this](engine::Widget* w) { OnButton_0(w); });
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    list_ = Seek<engine::ListView>("ListView_mail", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_mail", b);
    rowTemplate_->setVisible(false);
    text_ = Seek<engine::Text>("Text_text", b);
    // The reward cell lives in the row's reward list; the rows are cloned
    // without it and the cells from this copy.
    auto* rewards = Seek<engine::ListView>("ListView_money", rowTemplate_);
    // Find may come back empty, in which case the cell is looked for under the whole row template.
    engine::Node* cell = Find<engine::Node>("Panel_money", rewards);
    if (!cell) cell = Seek<engine::Panel>("Panel_money", rowTemplate_);
    // The clone must be taken before removeAllItems below, which empties the reward list the cell
    // may sit in. cellTemplate_ owns its copy through a NodePtr, unlike the raw pointers to nodes
    // of the loaded layout.
    cellTemplate_ = cell->clone();
    rewards->removeAllItems();
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); });
    return true;
}

void World_Mail::OpenInit() {
    SendUser(net::kRouteWorld, net::ToServer::kMailListRequest, [](Sm_w&) { return true; });
    CreateLVMail();
}

void World_Mail::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kMail) CreateLVMail();
}

void World_Mail::CreateLVMail() {
    // Clearing comes before the user check, so a missing user leaves an empty list rather than old
    // rows.
    list_->removeAllItems();
    UserObject* user = UserManager::Instance()->Get();
    if (user) {
        const auto select = [this](engine::Widget* row) { LVMailSelectItem(row); };
        for (const auto& [id, mail] : user->mail) {
            engine::Widget* row = list_rows::Add(list_, rowTemplate_, id, select);
            auto* rewards = dynamic_cast<engine::ListView*>(row->findByPath("ListView_money"));
            if (rewards) {
                rewards->removeAllItems();
                for (const MailReward& reward : ParseMailRewards(mail.rewards)) {
                    engine::NodePtr cell = cellTemplate_->clone();
                    cell->setVisible(true);
                    FillReward(cell.get(), reward);
                    rewards->pushBackCustomItem(cell);
                }
            }
            list_rows::SetText(row, "Text_title", mail.title);
            list_rows::SetText(row, "Text_deleteTime", mail.deletionTime);
        }
    }
    // The first mail is selected again; with no mail the selection stays, but
    // nothing is shown and nothing can be taken.
    if (list_->getItemCount() == 0) text_->setString("");
    list_rows::ChooseFirst(list_, [this](engine::Widget* row) { LVMailSelectItem(row); });
}

// reward_row::Fill does the common part and reports what it could show; only the two unknown cases
// need more work here.
void World_Mail::FillReward(engine::Node* cell, const MailReward& reward) const {
    auto* icon = dynamic_cast<engine::ImageView*>(cell->findByPath("Image_icon"));
    engine::Text* num = list_rows::Text(cell, "Text_num");
    switch (reward_row::Fill(cell, reward.kind, reward.id, reward.amountText)) {
    case reward_row::Shown::kItem: return;
    case reward_row::Shown::kUnknownTreasure: {
        // The text takes the icon's place, and the cell grows to hold it.
        num->setPositionX(kCellInset);
        const engine::Size size = cell->getContentSize();
        // With a text 100 wide the cell needs 100 + 2 * 8 = 116, so a cell 90 wide grows to 116
        // while one 150 wide keeps its width. The height stays as it was.
        cell->setContentSize({std::max(size.width, num->getContentSize().width + 2 * kCellInset), size.height});
        return;
    }
    case reward_row::Shown::kUnknownKind:
        // A kind this client does not know: an empty cell.
        if (icon) icon->setVisible(false);
        num->setString("");
        return;
    }
}

void World_Mail::LVMailSelectItem(engine::Widget* row) {
    selectedMailId_ = row->getTag();
    UserObject* user = UserManager::Instance()->Get();
    // The mail is looked up again by id, so a row whose mail is no longer in the user data blanks
    // the text instead of using a stale pointer.
    const UserMail* mail = user ? user->GetMail(static_cast<unsigned>(selectedMailId_)) : nullptr;
    text_->setString(mail ? mail->text : "");
}

void World_Mail::OnButton_0(engine::Widget*) {
    // Only a mail the list shows can be taken: an id left over from an
    // earlier list sends nothing.
    if (!list_rows::Find(list_, selectedMailId_)) return;
    const int id = selectedMailId_;
    SendUser(net::kRouteWorld, net::ToServer::kMailAction, [id](Sm_w& w) { return w.WriteBuff32(id) != 0; });
}

void World_Mail::OnButton_back(engine::Widget*) { Close(); }
