/*
 * Shows four server-supplied histories through one shared dialog. The base class finds the
 * widgets, sends the request and rebuilds the list when the matching message arrives, while each
 * subclass supplies its request, its message number and the rows in FillRows. The rows come from
 * MonarchManager's records, not from the message reader, so the manager must have applied the
 * message before OnMessage is called.
 */
#include "monarch/Hegemony_History.h"

#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "app/ExternTime.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "account/MailRewards.h"
#include "common_ui/RewardRow.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "monarch/MonarchManager.h"
#include "monarch/MonarchRequestSender.h"
#include "monarch/NestedList.h"
#include "net/MessageNumber.h"

namespace {
constexpr int kTextLost = 52103, kTextWon = 52104;

} // namespace

// Reached through Make, which discards the dialog if this returns false. Each layout has to hold
// the same widget names, since the subclasses differ only in the file they pass.
bool Hegemony_History::init(const std::string& layout) {
    LoadRoot(layout);
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    list_ = Seek<engine::ListView>("ListView_select", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_select", b);
    rowTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] { Close(); });
    return true;
}

void Hegemony_History::OpenInit() {
    // Records left from an earlier answer are shown at once; the request then goes out, and its
    // answer replaces them through OnMessage.
    CreateLVSelect();
    SendMonarchRequest(request_);
}

void Hegemony_History::CreateLVSelect() {
    // FillRows only appends, so without this a second message would list the old rows again.
    list_->removeAllItems();
    FillRows();
}

engine::Widget* Hegemony_History::AddRow(int tag) { return list_rows::Add(list_, rowTemplate_, tag); }

void Hegemony_History::OnMessage(unsigned short type, Sm_r&) {
    // Other messages are passed over, so another list's arrival does not rebuild this one.
    if (type == message_) CreateLVSelect();
}

// The request and the message number must belong together: the number is what OnMessage waits for,
// and with a wrong one the answer would not refresh the list.
Hegemony_Integral::Hegemony_Integral()
    : Hegemony_History(MonarchRequest::IntegralRecords(), net::ToClient::kIntegralRecords) {}
std::shared_ptr<Hegemony_Integral> Hegemony_Integral::create() {
    return Make<Hegemony_Integral>("monarch/Hegemony_Integral.csb");
}

void Hegemony_Integral::FillRows() {
    const auto& records = MonarchManager::Instance()->ownHegemony.integralRecords;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const HegemonyIntegralRecord& r = records[i];
        // Tagged by position, not by player id, because one player can appear in several records.
        engine::Widget* row = AddRow(static_cast<int>(i));
        // Any type other than 0 counts as won: type 0 gives text 52103 in red, type 1 gives text
        // 52104 in green.
        const bool won = r.type != 0;
        const engine::Color3B colour = won ? kGood : kBad;
        list_rows::SetText(row, "Text_clockST", externSTToS_hour(r.time), colour);
        list_rows::SetText(row, "Text_name", ui_text::NameWithId(r.name, r.id), colour);
        list_rows::SetText(row, "Text_type", ui_text::Get(won ? kTextWon : kTextLost), colour);
        list_rows::SetText(row, "Text_integral", externToString(r.integral), colour);
    }
}

Hegemony_Loss::Hegemony_Loss() : Hegemony_History(MonarchRequest::LossRecords(), net::ToClient::kLossRecords) {}
std::shared_ptr<Hegemony_Loss> Hegemony_Loss::create() { return Make<Hegemony_Loss>("monarch/Hegemony_Loss.csb"); }

void Hegemony_Loss::FillRows() {
    const auto& records = MonarchManager::Instance()->ownHegemony.lossRecords;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const HegemonyLossRecord& r = records[i];
        engine::Widget* row = AddRow(static_cast<int>(i));
        // A won war is green, joining or leaving is yellow, and every remaining code falls through
        // to red.
        const engine::Color3B colour = r.code == HegemonyLossRecord::kWarWon ? kGood
                                       : r.code == HegemonyLossRecord::kJoined || r.code == HegemonyLossRecord::kLeft
                                           ? kNews
                                           : kBad;
        list_rows::SetText(row, "Text_clockST", externSTToS_hour(r.time), colour);
        list_rows::SetText(row, "Text_name", ui_text::NameWithId(r.name, r.id), colour);
        list_rows::SetText(row, "Text_info", r.info, colour);
    }
}

Hegemony_OldMonarch::Hegemony_OldMonarch()
    : Hegemony_History(MonarchRequest::PastHegemonies(), net::ToClient::kPastHegemonies) {}
std::shared_ptr<Hegemony_OldMonarch> Hegemony_OldMonarch::create() {
    return Make<Hegemony_OldMonarch>("monarch/Hegemony_OldMonarch.csb");
}

void Hegemony_OldMonarch::FillRows() {
    // The map is keyed by ranking, so the rows run from the lowest ranking number upwards, with
    // that number as tag.
    for (const auto& [ranking, past] : MonarchManager::Instance()->pastHegemonies) {
        engine::Widget* row = AddRow(ranking);
        list_rows::SetText(row, "Text_name", ui_text::NameWithId(past.masterName, past.masterId));
        list_rows::SetText(row, "Text_ranking", externToString(past.ranking));
        list_rows::SetText(row, "Text_integral", externToString(past.integral));
        list_rows::SetText(row, "Text_userNum", externToString(past.memberCount));
        list_rows::SetText(row, "Text_level", externToString(past.level));
        // Each row has a reward list of its own inside it. The NestedList also holds that list's
        // row template, so it has to stay in scope until the last reward row is added.
        const NestedList rewards = TakeNestedList(row, "ListView_money", "Panel_money");
        // Without a usable inner list the row keeps its texts and just shows no rewards.
        if (!rewards.Ok()) continue;
        for (const auto& [kind, amount] : past.rewards)
            reward_row::Fill(list_rows::Add(rewards.list, rewards.rowTemplate.get(), kind), kRewardMoney, kind,
                             amount);
    }
}

Hegemony_OldUser::Hegemony_OldUser() : Hegemony_History(MonarchRequest::PastMembers(), net::ToClient::kPastMembers) {}
std::shared_ptr<Hegemony_OldUser> Hegemony_OldUser::create() {
    return Make<Hegemony_OldUser>("monarch/Hegemony_OldUser.csb");
}

void Hegemony_OldUser::FillRows() {
    const int self = UserManager::Instance()->GetOwnUserId();
    const auto& records = MonarchManager::Instance()->pastMembers;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PastMemberRecord& r = records[i];
        // Tagged with the player's id, where the integral and loss lists use the position.
        engine::Widget* row = AddRow(r.id);
        list_rows::SetText(row, "Text_name", ui_text::NameWithId(r.name, r.id));
        list_rows::SetText(row, "Text_level", externToString(r.level));
        list_rows::SetText(row, "Text_force", externToString(r.force));
        list_rows::SetText(row, "Text_interior", externToString(r.interior));
        list_rows::SetText(row, "Text_aIntegral", externToString(r.aIntegral));
        list_rows::SetText(row, "Text_dIntegral", externToString(r.dIntegral));
        // Coloured in one pass after the texts are set, as the whole row shares one colour here:
        // green for the player himself, brown for others.
        list_rows::ColourChildren(row, r.id == self ? kOwnRow : kRow);
    }
}
