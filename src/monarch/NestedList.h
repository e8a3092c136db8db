#pragma once
// A list inside a list row (the rewards of a settled territory or of a past
// hegemony): the row's clone of the list view holds a clone of its own row
// template as an item. TakeNestedList empties the inner list and hands back
// a hidden copy of that template to clone the inner rows from.
#include <string>

#include "engine/node.h"

namespace engine {
class ListView;
} // namespace engine

struct NestedList {
    engine::ListView* list = nullptr; // null when the row has no such list
    engine::NodePtr rowTemplate;      // null when the list has no such template
    bool Ok() const { return list != nullptr && rowTemplate != nullptr; }
};

NestedList TakeNestedList(engine::Node* row, const std::string& listName, const std::string& templateName);
