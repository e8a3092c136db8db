/*
 * Builds, fills and revisits the rows of the war dialogs' lists. AddResourceRows shows the whole
 * path: clone a row, set its name and icon, let the caller complete it, then append it. The
 * setters go through InRow, so a missing widget loses one text or picture and not the row.
 */
#include "war_view/WarDialogRows.h"

#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/report.h"
#include "engine/text.h"
#include "engine/widget.h"

namespace wardialog {

engine::NodePtr CloneRow(const engine::Node* rowTemplate, int tag) {
    // Without a template a bare node stands in, so callers still get a tagged row.
    engine::NodePtr row = rowTemplate ? rowTemplate->clone() : engine::Node::create();
    row->setVisible(true);
    row->setTag(tag);
    if (auto* widget = dynamic_cast<engine::Widget*>(row.get())) widget->setTouchEnabled(true);
    return row;
}

void OnRowTap(engine::Node& row, std::function<void(engine::Node* row)> tapped) {
    auto* widget = dynamic_cast<engine::Widget*>(&row);
    if (!widget) return;
    // The handler owns the callback, since it outlives this call. Touch events other than Ended
    // are ignored.
    widget->addTouchEventListener([tapped = std::move(tapped)](engine::Widget* sender, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended) tapped(sender);
    });
}

void ReportMissingRowWidget(const std::string& row, const std::string& name) {
    engine::ReportOnce("row " + row + ": widget " + name + " missing");
}

void SetRowText(engine::Node* row, const std::string& name, const std::string& text) {
    if (auto* label = InRow<engine::Text>(row, name)) label->setString(text);
}

void SetRowText(engine::Node* row, const std::string& name, const std::string& text, engine::Color3B colour) {
    if (auto* label = InRow<engine::Text>(row, name)) {
        label->setString(text);
        label->setTextColor(colour);
    }
}

void SetRowPicture(engine::Node* row, const std::string& name, const std::string& picture) {
    if (auto* image = InRow<engine::ImageView>(row, name)) image->loadTexture(picture);
}

void AddResourceRows(const engine::Node* rowTemplate, engine::ListView* money, engine::ListView* soldier,
                     const std::function<void(engine::Node& row, const xmlWarMoney& kind)>& fill) {
    for (const auto& [id, kind] : XmlManager::Instance()->WarMoneys()) {
        // Another category, or a null list from the caller, skips the kind before a row is cloned.
        engine::ListView* list = kind.category == 0 ? money : kind.category == 1 ? soldier : nullptr;
        if (!list) continue;
        engine::NodePtr row = CloneRow(rowTemplate, id);
        SetRowText(row.get(), "Text_name", kind.name);
        SetRowPicture(row.get(), "Image_icon", kind.icon);
        // Runs after the name and icon are set, so it may override them, and before the row joins
        // the list.
        if (fill) fill(*row, kind);
        list->pushBackCustomItem(row);
    }
}

void ForEachRow(engine::ListView* list, const std::function<void(engine::Node& row)>& visit) {
    // A null list counts as empty.
    if (!list) return;
    for (engine::Node* row : list->getItems()) visit(*row);
}

}  // namespace wardialog
