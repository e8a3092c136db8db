/*
 * Lets the player choose one samsara skill and returns its id to the dialog that opened it. Each
 * row is added under its skill id, and LVSelectItem copies the row's tag into selectedSkill_,
 * which is the value OK answers with. The description depends on both the skill and the number of
 * candidates given at opening.
 */
#include "account/Samsara_CSelectSkillDialog.h"

#include "account/UserManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"

std::shared_ptr<Samsara_CSelectSkillDialog> Samsara_CSelectSkillDialog::create() {
    auto dialog = std::make_shared<Samsara_CSelectSkillDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Samsara_CSelectSkillDialog::init() {
    LoadRoot("world/Samsara_CSelectSkillDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget* w) { OnButton_ok(w); });
    Seek<engine::Button>("Button_cancel", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_cancel(w);
    });
    list_ = Seek<engine::ListView>("ListView_select", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_select", b);
    rowTemplate_->setVisible(false);
    tips_ = Seek<engine::Text>("Text_tips", b);
    BindDialogKeys(*this, [this] { OnButton_cancel(nullptr); }, [this] { OnButton_ok(nullptr); });
    return true;
}

void Samsara_CSelectSkillDialog::OpenInit() {
    list_->removeAllItems();
    const auto select = [this](engine::Widget* row) { LVSelectItem(row); };
    for (const auto& [id, skill] : XmlManager::Instance()->SamsaraSkills())
        list_rows::SetText(list_rows::Add(list_, rowTemplate_, id, select), "Text_table", skill.name);
    // Choosing the first row runs LVSelectItem, so the description is filled and OK has a skill to
    // answer with before the player clicks anything.
    list_rows::ChooseFirst(list_, select);
}

void Samsara_CSelectSkillDialog::LVSelectItem(engine::Widget* row) {
    selectedSkill_ = row->getTag();
    const std::vector<int>& params = GetOpenParams();
    // The hero count comes from the open parameters, with 0 used when there are none.
    tips_->setString(UserManager::GetSamsaraTips(XmlManager::Instance()->GetxmlSamsaraSkill(selectedSkill_),
                                                 params.empty() ? 0 : params[0]));
}

// The skill id is the first answer value, which Samsara_Create reads as result.Value(0).
void Samsara_CSelectSkillDialog::OnButton_ok(engine::Widget*) {
    AnswerAndClose(DialogResult::Confirm({selectedSkill_}));
}

void Samsara_CSelectSkillDialog::OnButton_cancel(engine::Widget*) {
    AnswerAndClose(DialogResult::Cancel());
}
