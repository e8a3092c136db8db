/*
 * Fills a window with one row per stored daily result of the logged-in player. init() loads the
 * layout and keeps two things from it, the list and a hidden row template; OpenInit() then clones
 * that template for the entries, in the order UserDaily holds them. Nothing is calculated here
 * except the colour, because UserDaily::Add worked out the scores when the server's message was
 * read. init() must have succeeded before OpenInit() runs, since the list and template are used
 * there without a check.
 */
#include "account/Samsara_Daily.h"

#include "account/Corps_Lists.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"

std::shared_ptr<Samsara_Daily> Samsara_Daily::create() {
    auto dialog = std::make_shared<Samsara_Daily>();
    return dialog->init() ? dialog : nullptr;
}

bool Samsara_Daily::init() {
    LoadRoot("world/Samsara_Daily.csb");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", Seek<engine::Panel>("Panel_win"));
    Seek<engine::Button>("Button_cancel", b)->addClickEventListener([this](engine::Widget* w) { OnButton_cancel(w); });
    list_ = Seek<engine::ListView>("ListView_select", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_select", b);
    rowTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] { OnButton_cancel(nullptr); });
    return true;
}

// The bounds are exclusive: 288 still gives 2 and 289 gives 3, while a score of 99 or less,
// negative ones included, gives 0.
int Samsara_Daily::ScoreGrade(int score) {
    if (score > 288) return 3;
    if (score > 199) return 2;
    if (score > 99) return 1;
    return 0;
}

void Samsara_Daily::OpenInit() {
    // Emptied before the player is looked up, so reopening does not double the rows and a missing
    // player leaves an empty list.
    list_->removeAllItems();
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    int position = 0;
    for (const UserDaily::_Entry& e : user->daily.entries) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, position++);
        const engine::Color3B colour = ui_text::QualityColour(ScoreGrade(e.score));
        list_rows::SetText(row, "Text_level", externToString(e.level), colour);
        list_rows::SetText(row, "Text_force", externToString(e.force), colour);
        list_rows::SetText(row, "Text_interior", externToString(e.interior), colour);
        list_rows::SetText(row, "Text_score", externToString(e.score), colour);
    }
}

void Samsara_Daily::OnButton_cancel(engine::Widget*) { Close(); }
