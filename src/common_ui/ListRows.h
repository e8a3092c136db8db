#pragma once
// Rows of the list views: a visible clone of the hidden row template, tagged
// with what it stands for, and the widgets inside it.
#include <functional>
#include <string>

#include "engine/types.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

namespace list_rows {

using Select = std::function<void(engine::Widget* row)>;

// Appends a visible clone of `rowTemplate` tagged `tag` to `list`. With
// `select`, a touch that ends on the row marks it in the list (the selected
// row background) and then calls `select`; other touch events do nothing.
// Returns the row.
engine::Widget* Add(engine::ListView* list, const engine::Node* rowTemplate, int tag,
                    const Select& select = {});
// Marks `row` in its list and calls `select`, as a touch on it would.
void Choose(engine::ListView* list, engine::Widget* row, const Select& select);
// Chooses the first row, when the list has one.
void ChooseFirst(engine::ListView* list, const Select& select);
// The row of `list` with that tag, or null.
engine::Widget* Find(engine::ListView* list, int tag);

// A text of the row by name; a row without it gives a detached stand-in
// (reported once), so a row is always filled without checks.
engine::Text* Text(engine::Node* row, const std::string& name);
void SetText(engine::Node* row, const std::string& name, const std::string& text);
void SetText(engine::Node* row, const std::string& name, const std::string& text, engine::Color3B colour);
// Colours every direct child of a row: the text colour of its texts, the
// tint of anything else.
void ColourChildren(engine::Node* row, engine::Color3B colour);
// A widget of the row by name, or a detached stand-in.
engine::Widget* Widget(engine::Node* row, const std::string& name);

} // namespace list_rows
