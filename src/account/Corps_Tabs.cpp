/*
 * Makes a set of check boxes behave as radio buttons, with the chosen number kept in current_.
 */
#include "account/Corps_Tabs.h"

#include "engine/controls.h"

namespace corps_lists {

void Tabs::Bind(const Seek& seek, int count, std::function<void(int)> chosen) {
    chosen_ = std::move(chosen);
    boxes_.clear();
    for (int tab = 0; tab < count; ++tab) {
        engine::CheckBox* box = seek("CheckBox_select" + std::to_string(tab));
        box->setTag(tab);
        box->addEventListener([this, tab](engine::CheckBox*, engine::CheckBoxEventType) {
            // Show comes first so that the callback already sees the new Current(); it also ticks
            // the box again when the current tab is tapped.
            Show(tab);
            if (chosen_) chosen_(tab);
        });
        boxes_.push_back(box);
    }
}

void Tabs::Show(int tab) {
    current_ = tab;
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setSelected(static_cast<int>(i) == tab);
}

} // namespace corps_lists
