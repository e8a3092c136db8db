/*
 * Keeps a table of percentages per resource kind in step with the sliders that show it. Create
 * builds the rows and tags each slider with its kind. A moved slider then goes through OnSlider
 * and a category button through SetCategory, and both paths end in the changed callback. The
 * listeners hold a bare this, so the object must outlive their events.
 */
#include "war_view/PercentSliders.h"

#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "war_view/WarDialogRows.h"

void PercentSliders::Create(const engine::Node* rowTemplate, engine::ListView* money, engine::ListView* soldier,
                            const WarAmounts& start, std::function<void()> changed) {
    money_ = money;
    soldier_ = soldier;
    changed_ = std::move(changed);
    // Stored before the rows are built, because each slider takes its starting position from
    // PercentOf.
    percentages_ = start;
    if (money_) money_->removeAllItems();
    if (soldier_) soldier_->removeAllItems();
    wardialog::AddResourceRows(rowTemplate, money_, soldier_, [this](engine::Node& row, const xmlWarMoney& kind) {
        auto* slider = wardialog::InRow<engine::Slider>(&row, "Slider_0");
        if (!slider) return;
        slider->setTag(kind.id);
        slider->setPercent(PercentOf(kind.id));
        slider->addEventListener([this](engine::Slider* sender, engine::SliderEventType type) {
            if (type == engine::SliderEventType::PercentChanged) OnSlider(sender);
        });
    });
}

void PercentSliders::BindCategoryButtons(engine::Button* money100, engine::Button* money0, engine::Button* soldier100,
                                         engine::Button* soldier0) {
    auto bind = [this](engine::Button* button, int category, int percent) {
        if (!button) return;
        button->addClickEventListener([this, category, percent](engine::Widget*) {
            SetCategory(category, percent);
            if (changed_) changed_();
        });
    };
    bind(money100, 0, 100);
    bind(money0, 0, 0);
    bind(soldier100, 1, 100);
    bind(soldier0, 1, 0);
}

void PercentSliders::SetCategory(int category, int percent) {
    wardialog::ForEachRow(category == 0 ? money_ : soldier_, [&](engine::Node& row) {
        // The kind is read from the row's tag here but from the slider's tag in OnSlider, so both
        // must carry the same id.
        percentages_[row.getTag()] = percent;
        if (auto* slider = wardialog::InRow<engine::Slider>(&row, "Slider_0")) slider->setPercent(percent);
    });
}

int32_t PercentSliders::PercentOf(int32_t kind) const {
    auto found = percentages_.find(kind);
    return found == percentages_.end() ? 0 : found->second;
}

void PercentSliders::OnSlider(engine::Slider* slider) {
    percentages_[slider->getTag()] = slider->getPercent();
    if (changed_) changed_();
}
