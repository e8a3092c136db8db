#include "common_ui/ListRows.h"

#include <memory>

#include "app/CommonUiManager.h"
#include "engine/list_view.h"
#include "engine/report.h"
#include "engine/text.h"
#include "engine/widget.h"

namespace list_rows {

namespace {
// One detached widget of each kind stands in for every missing one.
template <class T> T* StandIn(const std::string& name) {
    engine::ReportOnce("list row: widget " + name + " missing");
    static const std::shared_ptr<T> standIn = std::make_shared<T>();
    return standIn.get();
}
} // namespace

engine::Widget* Add(engine::ListView* list, const engine::Node* rowTemplate, int tag, const Select& select) {
    if (!list || !rowTemplate) return nullptr;
    engine::NodePtr row = rowTemplate->clone();
    row->setVisible(true);
    row->setTag(tag);
    auto* widget = dynamic_cast<engine::Widget*>(row.get());
    // A template that is not a Widget is still cloned into the list, but its row cannot be touched
    // and the caller gets null.
    if (widget && select) {
        widget->setTouchEnabled(true);
        // The listener holds its own copy of select, so callers may pass a local lambda. The list
        // is held as a raw pointer and must still exist when the touch arrives.
        widget->addTouchEventListener([list, select](engine::Widget* sender, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) Choose(list, sender, select);
        });
    }
    list->pushBackCustomItem(row);
    return widget;
}

void Choose(engine::ListView* list, engine::Widget* row, const Select& select) {
    if (!row) return;
    CommonUiManager::Instance()->ListViewSelect(row, list);
    if (select) select(row);
}

void ChooseFirst(engine::ListView* list, const Select& select) {
    if (list && list->getItemCount() > 0) Choose(list, dynamic_cast<engine::Widget*>(list->getItem(0)), select);
}

engine::Widget* Find(engine::ListView* list, int tag) {
    if (!list) return nullptr;
    // With duplicate tags the first row in list order wins.
    for (engine::Node* row : list->getItems())
        if (row->getTag() == tag) return dynamic_cast<engine::Widget*>(row);
    return nullptr;
}

engine::Text* Text(engine::Node* row, const std::string& name) {
    auto* text = row ? dynamic_cast<engine::Text*>(row->findByPath(name)) : nullptr;
    return text ? text : StandIn<engine::Text>(name);
}

void SetText(engine::Node* row, const std::string& name, const std::string& text) {
    Text(row, name)->setString(text);
}

void SetText(engine::Node* row, const std::string& name, const std::string& text, engine::Color3B colour) {
    engine::Text* t = Text(row, name);
    t->setString(text);
    t->setTextColor(colour);
}

engine::Widget* Widget(engine::Node* row, const std::string& name) {
    auto* widget = row ? dynamic_cast<engine::Widget*>(row->findByPath(name)) : nullptr;
    return widget ? widget : StandIn<engine::Widget>(name);
}

void ColourChildren(engine::Node* row, engine::Color3B colour) {
    if (!row) return;
    for (const engine::NodePtr& child : row->getChildren()) {
        if (auto* text = dynamic_cast<engine::Text*>(child.get())) text->setTextColor(colour);
        else child->setColor(colour);
    }
}

} // namespace list_rows
