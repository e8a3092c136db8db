/*
 * Shows the player's treasures on five tabs and sends the requests to sell one or to take them all
 * off their heroes. CreateLVTreasure restarts the list with the count and the first page, and
 * AddLVTreasure appends further rows on scrolling, with OnTab as the filter. Selling asks for
 * confirmation first and sends the request from OnSonResult. The store itself is not touched here;
 * the rows are rebuilt when the server reports new treasures, class treasures or heroes.
 */
#include "account/Corps_TreasureDialog.h"

#include "account/CorpsRules.h"
#include "account/Corps_Lists.h"
#include "account/Corps_TreasureItem.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTextCount = 51015;
constexpr int kTextSellTitle = 52058;
constexpr int kTextSellMessage = 52059;

// Whether a treasure belongs on the tab; an unknown class treasure counts as grade 0.
bool OnTab(const UserObject& user, const UserTreasure& t, int tab) {
    // The first two tabs divide the store by carrier, the other three divide it again by grade, so
    // a treasure appears on exactly two of the five: a carried one of grade 3 is on tabs 1 and 2.
    switch (tab) {
    case Corps_TreasureDialog::kFree: return user.GetTreasureHero(t.id) == 0;
    case Corps_TreasureDialog::kCarried: return user.GetTreasureHero(t.id) != 0;
    default: break;
    }
    const corps_lists::TreasureGrade g = corps_lists::GradeOf(user, t);
    // The grade counts only when the class treasure is known, whatever value the lookup left in
    // it.
    const int grade = g.known ? g.grade : 0;
    if (tab == Corps_TreasureDialog::kGrade2Up) return grade >= 2;
    if (tab == Corps_TreasureDialog::kGrade1) return grade == 1;
    return grade <= 0;
}
} // namespace

std::shared_ptr<Corps_TreasureDialog> Corps_TreasureDialog::create() {
    auto dialog = std::make_shared<Corps_TreasureDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Corps_TreasureDialog::init() {
    LoadRoot("world/Corps_TreasureDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    Seek<engine::Button>("Button_clean", b)->addClickEventListener([this](engine::Widget* w) { OnButton_clean(w); });
    list_ = Seek<engine::ListView>("ListView_treasure", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_treasure", b);
    rowTemplate_->setVisible(false);
    count_ = Seek<engine::Text>("Text_num", b);
    // Pages grow by 6 after the first 15, so 25 matching treasures show as 15, 21 and then 25
    // rows.
    corps_lists::OnScrolledToBottom(list_, [this] { AddLVTreasure(corps_lists::kNextPage); });
    tabs_.Bind([this, b](const std::string& name) { return Seek<engine::CheckBox>(name, b); }, kTabCount,
               [this](int) { CreateLVTreasure(); });
    // The key callback closes the dialog only when IsSon() is false.
    BindDialogKeys(*this, [this] {
        if (!IsSon()) OnButton_back(nullptr);
    });
    return true;
}

void Corps_TreasureDialog::OpenInit() {
    // Show only sets the tab and the boxes; the list must then be built by hand, as no callback
    // runs.
    tabs_.Show(kFree);
    CreateLVTreasure();
}

void Corps_TreasureDialog::OnButton_back(engine::Widget*) { Close(); }

void Corps_TreasureDialog::OnButton_clean(engine::Widget*) {
    SendUser(net::kRouteWorld, net::ToServer::kCleanCorpsTreasures, [](Sm_w&) { return true; });
}

void Corps_TreasureDialog::OnButton_sell(int treasureId) {
    // The treasure id rides behind the box's own three parameters and returns as Value(0) of the
    // result.
    OpenSonWith(static_cast<int>(_Son::ConfirmSell), {MessBoxDialog::kOkCancel, kTextSellTitle, kTextSellMessage, treasureId},
                [] { return MessBoxDialog::create(); });
}

void Corps_TreasureDialog::CreateLVTreasure() {
    // An empty list makes AddPage begin at the first record; with rows left in place it would
    // carry on after the last of them.
    list_->removeAllItems();
    const UserObject* user = UserManager::Instance()->Get();
    const int count = user ? static_cast<int>(user->treasures.size()) : 0;
    count_->setString(ui_text::Format(kTextCount, count, corps_rules::kMaxTreasures));
    // Both sides are converted to float, since an integer division would give 0 for every count
    // below the capacity.
    count_->setTextColor(corps_lists::FillColour(static_cast<float>(count) / static_cast<float>(corps_rules::kMaxTreasures)));
    AddLVTreasure(corps_lists::kFirstPage);
}

void Corps_TreasureDialog::AddLVTreasure(int rows) {
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const int tab = tabs_.Current();
    // AddPage runs both lambdas before it returns, so they may hold the `user` pointer. The sell
    // listener below runs later and therefore captures only the dialog and the id.
    corps_lists::AddPage<UserTreasure>(
        list_, user->treasures, rows, [user, tab](const UserTreasure& t) { return OnTab(*user, t, tab); },
        [this, user](int id, const UserTreasure& treasure) {
            engine::Widget* row = list_rows::Add(list_, rowTemplate_, id);
            // The grade returned by the fill also serves for the price, which saves a second
            // lookup; an unknown class treasure shows a price of 0.
            const corps_lists::TreasureGrade g = corps_lists::FillTreasureItem(row, *user, treasure);
            list_rows::SetText(row, "Text_sellMoney",
                               externToString(g.known ? corps_rules::TreasureSellPrice(g.grade) : 0));
            if (auto* sell = dynamic_cast<engine::Button*>(list_rows::Widget(row, "Button_sell"))) {
                sell->setTag(id);
                sell->addClickEventListener([this, id](engine::Widget*) { OnButton_sell(id); });
            }
        });
}

void Corps_TreasureDialog::OnMessage(unsigned short type, Sm_r&) {
    // Class treasures and heroes matter too, because the rows show the grade from the former and
    // the carrier's name from the latter.
    if (type == net::ToClient::kTreasures || type == net::ToClient::kClassTreasures || type == net::ToClient::kHeroes)
        CreateLVTreasure();
}

void Corps_TreasureDialog::OnSonResult(int code, const DialogResult& result) {
    // Only a confirmed sale goes on; any other result leaves the treasure alone and sends nothing.
    if (code != static_cast<int>(_Son::ConfirmSell) || !result.confirmed) return;
    const int treasureId = result.Value(0);
    SendUser(net::kRouteWorld, net::ToServer::kSellCorpsTreasure,
             [treasureId](Sm_w& w) { return w.WriteBuff32(treasureId) != 0; });
}
