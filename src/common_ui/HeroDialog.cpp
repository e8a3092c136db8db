/*
 * Lets the player pick one hero of a corps from a list sorted by one attribute. init binds the
 * layout's widgets, buttons and keys; OpenInit then rebuilds the rows from the open parameters,
 * with Candidates doing the filtering and sorting. Choosing a row, by touch or as the preselected
 * first one, stores its tag in selectedHero_, which OnButton_ok sends back with the corps id.
 */
#include "common_ui/HeroDialog.h"

#include <algorithm>
#include <vector>

#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlUnitRecords.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/widget.h"

namespace {
// The hero pointer is borrowed from the corps's map, so a candidate must not be kept beyond it;
// OpenInit uses the candidates up within one call.
struct Candidate {
    const UserHero* hero;
    int value;
};

// The corps's working heroes with attribute entry `index`, best first; none
// when the index is not an entry of the attribute list.
std::vector<Candidate> Candidates(const UserCorps& corps, int index) {
    std::vector<Candidate> out;
    // Tested while still signed: a negative index would turn into a huge number in the casts
    // below.
    if (index < 0 || index >= UserHero::kCount) return out;
    for (const auto& [id, hero] : corps.heroes) {
        if (!hero || hero->work == 0) continue;
        const std::vector<short> attributes = hero->GetAttribute();
        // A hero whose own list is too short for the index is left out instead of being read past
        // its end.
        if (static_cast<std::size_t>(index) < attributes.size())
            out.push_back({hero, attributes[static_cast<std::size_t>(index)]});
    }
    // The heroes come in ascending id; a stable sort keeps that order for ties.
    std::stable_sort(out.begin(), out.end(),
                     [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
    // Heroes 3, 5 and 9 with values 80, 95 and 80 come out as 5, 3, 9.
    return out;
}
} // namespace

std::shared_ptr<HeroDialog> HeroDialog::create() {
    auto dialog = std::make_shared<HeroDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool HeroDialog::init() {
    LoadRoot("comm/HeroDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_ok", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_ok(w);
    });
    Seek<engine::Button>("Button_cancel", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_cancel(w);
    });
    list_ = Seek<engine::ListView>("ListView_select", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_select", b);
    rowTemplate_->setVisible(false);
    BindDialogKeys(
        *this, [this] { OnButton_cancel(nullptr); }, [this] { OnButton_ok(nullptr); });
    return true;
}

void HeroDialog::OpenInit() {
    // Reset before the early returns, so that a missing user, corps or parameter leaves an empty
    // list and OK answers hero id 0.
    selectedHero_ = 0;
    list_->removeAllItems();
    UserObject* user = UserManager::Instance()->Get();
    const std::vector<int>& params = GetOpenParams();
    if (!user || params.size() < 2) return;
    const UserCorps* corps = user->GetCorps(static_cast<unsigned>(params[0]));
    if (!corps) return;
    const auto select = [this](engine::Widget* row) { selectedHero_ = row->getTag(); };
    for (const Candidate& c : Candidates(*corps, params[1])) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, c.hero->heroId, select);
        const engine::Color3B colour =
            ui_text::QualityColour(c.hero->hero ? c.hero->hero->quality : 0);
        list_rows::SetText(row, "Text_table0",
                           c.hero->hero ? c.hero->hero->name : externToString(c.hero->heroId),
                           colour);
        list_rows::SetText(row, "Text_table1", externToString(c.value), colour);
    }
    // This runs select too, so the best hero is already the answer if the player confirms without
    // touching a row.
    list_rows::ChooseFirst(list_, select);
}

void HeroDialog::OnButton_ok(engine::Widget*) {
    const std::vector<int>& params = GetOpenParams();
    AnswerAndClose(DialogResult::Confirm({params.empty() ? 0 : params[0], selectedHero_}));
}

void HeroDialog::OnButton_cancel(engine::Widget*) {
    AnswerAndClose(DialogResult::Cancel());
}
