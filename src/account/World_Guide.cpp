/*
 * Fills a list with one row per guide entry held by XmlManager and opens the entry's link when its
 * row is touched. The row's tag, set to the entry's index while the list is built, is the only tie
 * between the two steps, so both must read the same Guides() sequence.
 */
#include "account/World_Guide.h"

#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/open_link.h"
#include "engine/widget.h"

std::shared_ptr<World_Guide> World_Guide::create() {
    auto dialog = std::make_shared<World_Guide>();
    return dialog->init() ? dialog : nullptr;
}

bool World_Guide::init() {
    LoadRoot("world/World_Guide.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    list_ = Seek<engine::ListView>("ListView_guide", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_guide", b);
    rowTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); });
    return true;
}

void World_Guide::CreateLVGuide() {
    list_->removeAllItems();
    const auto& guides = XmlManager::Instance()->Guides();
    const auto select = [this](engine::Widget* row) { LVGuideSelectItem(row); };
    for (std::size_t i = 0; i < guides.size(); ++i) {
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, static_cast<int>(i), select);
        list_rows::SetText(row, "Text_name", guides[i].name);
        list_rows::SetText(row, "Text_tips", guides[i].tips);
    }
}

void World_Guide::LVGuideSelectItem(engine::Widget* row) {
    const auto& guides = XmlManager::Instance()->Guides();
    // The cast turns a negative tag into a huge value, so the single bound check below rejects it
    // as well as an index past the end.
    const auto at = static_cast<std::size_t>(row->getTag());
    if (at < guides.size()) engine::OpenURL(guides[at].link);
}

void World_Guide::OnButton_back(engine::Widget*) { Close(); }
