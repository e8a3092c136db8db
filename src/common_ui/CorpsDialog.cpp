/*
 * Lets the player pick one of their corps and answers the opener with its id. OpenInit builds one
 * row per corps from a hidden template, with the corps id as the row's tag; choosing a row copies
 * the tag to selectedCorps_, which OK sends back. Cancel answers without an id.
 */
#include "common_ui/CorpsDialog.h"

#include <string>

#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"

namespace {
constexpr int kTextGroupLevel = 51027;
constexpr int kTextTreasureLevel = 52045;
} // namespace

std::shared_ptr<CorpsDialog> CorpsDialog::create() {
    auto dialog = std::make_shared<CorpsDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool CorpsDialog::init() {
    LoadRoot("comm/CorpsDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget* w) { OnButton_ok(w); });
    Seek<engine::Button>("Button_cancel", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_cancel(w);
    });
    list_ = Seek<engine::ListView>("ListView_heroGroup", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_heroGroup", b);
    rowTemplate_->setVisible(false);
    // The keys call the same handlers as the buttons, with a null sender, so the handlers must not
    // use it.
    BindDialogKeys(*this, [this] { OnButton_cancel(nullptr); }, [this] { OnButton_ok(nullptr); });
    return true;
}

void CorpsDialog::OpenInit() {
    // Cleared before the user is looked up, so without a user the list is empty rather than
    // showing rows from an earlier opening.
    list_->removeAllItems();
    UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const auto select = [this](engine::Widget* row) { selectedCorps_ = row->getTag(); };
    for (const auto& [id, corps] : user->corps) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, id, select);
        list_rows::SetText(row, "Text_corps", ui_text::CorpsName(id), ui_text::CorpsColour(id));
        const std::array<int, 4> types = corps.GetHeroGroupType();
        // The four counts go to Text_num0 to Text_num3, in the order of the array.
        for (int t = 0; t < 4; ++t) list_rows::SetText(row, "Text_num" + std::to_string(t), externToString(types[t]));
        list_rows::SetText(row, "Text_groupLevel", ui_text::Format(kTextGroupLevel, corps.GetHeroGroupLevel()));
        list_rows::SetText(row, "Text_treasuretLevel",
                           ui_text::Format(kTextTreasureLevel, corps.GetHeroGroupTreasuretLevel()));
    }
    list_rows::ChooseFirst(list_, select);
}

void CorpsDialog::OnButton_ok(engine::Widget*) {
    // The answer is a list of values, here with the corps id as its single entry.
    AnswerAndClose(DialogResult::Confirm({selectedCorps_}));
}

void CorpsDialog::OnButton_cancel(engine::Widget*) {
    AnswerAndClose(DialogResult::Cancel());
}
