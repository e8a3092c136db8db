/*
 * Lets the player choose a level and shows the description rows of the one chosen. OpenInit fills
 * the level list from the XML table and chooses the current level's row; that choice, like a later
 * touch, goes through LVLevelSelectItem, which sets level_ and refills the tips. OnButton_ok
 * answers with level_ and passes the opener's extra values through untouched.
 */
#include "common_ui/LevelDialog.h"

#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"

namespace {
// The description rows a level shows in the dialog.
constexpr int kDialogRows = 1;
} // namespace

std::shared_ptr<LevelDialog> LevelDialog::create() {
    auto dialog = std::make_shared<LevelDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool LevelDialog::init() {
    LoadRoot("comm/LevelDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget* w) { OnButton_ok(w); });
    Seek<engine::Button>("Button_cancel", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_cancel(w);
    });
    levels_ = Seek<engine::ListView>("ListView_level", b);
    levelTemplate_ = Seek<engine::Panel>("Panel_level", b);
    tips_ = Seek<engine::ListView>("ListView_tips", b);
    tipTemplate_ = Seek<engine::Panel>("Panel_tips", b);
    levelTemplate_->setVisible(false);
    tipTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] { OnButton_cancel(nullptr); }, [this] { OnButton_ok(nullptr); });
    return true;
}

void LevelDialog::OpenInit() {
    const std::vector<int>& params = GetOpenParams();
    // Missing parameters count as 0, both for the current level and for the highest one.
    level_ = params.size() > 0 ? params[0] : 0;
    const int highest = params.size() > 1 ? params[1] : 0;
    levels_->removeAllItems();
    const auto select = [this](engine::Widget* row) { LVLevelSelectItem(row); };
    for (const auto& [id, level] : XmlManager::Instance()->PatternLevels()) {
        // Stopping at the first id above the limit relies on the table being walked in ascending
        // id; in another order, lower levels after it would be lost.
        if (id > highest) break;
        list_rows::SetText(list_rows::Add(levels_, levelTemplate_, id, select), "Text_table", level.name);
    }
    // A current level without a row, such as 9 when the highest is 5, marks nothing, and level_
    // keeps the value 9.
    if (engine::Widget* current = list_rows::Find(levels_, level_)) list_rows::Choose(levels_, current, select);
}

void LevelDialog::LVLevelSelectItem(engine::Widget* row) {
    level_ = row->getTag();
    // Cleared before the lookups, so a level without description rows shows an empty list and not
    // the previous level's text.
    tips_->removeAllItems();
    const xmlPatternLevel* level = XmlManager::Instance()->GetxmlPatternLevel(level_);
    if (!level) return;
    auto rows = level->tables.find(kDialogRows);
    if (rows == level->tables.end()) return;
    for (const std::string& text : rows->second)
        list_rows::SetText(list_rows::Add(tips_, tipTemplate_, 0), "Text_table", text);
}

void LevelDialog::OnButton_ok(engine::Widget*) {
    const std::vector<int>& params = GetOpenParams();
    std::vector<int32_t> values{level_};
    // Opened with (3, 8, 41, 42) and level 5 chosen, the answer carries (5, 41, 42). The size test
    // keeps begin() + 2 within the vector.
    if (params.size() > 2) values.insert(values.end(), params.begin() + 2, params.end());
    AnswerAndClose(DialogResult::Confirm(std::move(values)));
}

void LevelDialog::OnButton_cancel(engine::Widget*) {
    AnswerAndClose(DialogResult::Cancel());
}
