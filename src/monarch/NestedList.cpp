/*
 * Copies the template out of a row's inner list, then empties that list; a failed lookup leaves
 * the matching result field null.
 */
#include "monarch/NestedList.h"

#include "engine/list_view.h"

NestedList TakeNestedList(engine::Node* row, const std::string& listName, const std::string& templateName) {
    NestedList out;
    out.list = row ? dynamic_cast<engine::ListView*>(row->findByPath(listName)) : nullptr;
    if (!out.list) return out;
    if (engine::Node* found = out.list->findByPath(templateName)) {
        out.rowTemplate = found->clone();
        out.rowTemplate->setVisible(false);
    }
    // Comes after the cloning, since the template goes with the other items.
    out.list->removeAllItems();
    return out;
}
