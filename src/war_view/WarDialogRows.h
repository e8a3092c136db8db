// The rows of the war dialogs' lists: clones of a hidden template, tagged
// with the id or position they stand for, and the widgets inside a row.
#pragma once

#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/types.h"

namespace engine {
class ListView;
}
struct xmlWarMoney;

namespace wardialog {

inline constexpr engine::Color3B kWhite{255, 255, 255};
inline constexpr engine::Color3B kRed{255, 0, 0};
inline constexpr engine::Color3B kGreen{0, 255, 0};
inline constexpr engine::Color3B kYellow{255, 255, 0};

// A shown clone of the template, tagged, taking touches when it is a widget.
engine::NodePtr CloneRow(const engine::Node* rowTemplate, int tag);

void ReportMissingRowWidget(const std::string& row, const std::string& name);

// A widget of a row by name; a missing one is reported once and null returned.
template <class T> T* InRow(engine::Node* row, const std::string& name) {
    T* found = row ? dynamic_cast<T*>(row->findByPath(name)) : nullptr;
    if (!found && row) ReportMissingRowWidget(row->getName(), name);
    return found;
}

// Calls `tapped` with the row when a touch ends on it (a row that is not a
// widget takes no touches).
void OnRowTap(engine::Node& row, std::function<void(engine::Node* row)> tapped);

// Sets what a row's widget shows; a missing widget is reported and skipped.
void SetRowText(engine::Node* row, const std::string& name, const std::string& text);
void SetRowText(engine::Node* row, const std::string& name, const std::string& text, engine::Color3B colour);
void SetRowPicture(engine::Node* row, const std::string& name, const std::string& picture);

// One row per war resource kind, in id order: moneys (category 0) go to
// `money`, soldiers (category 1) to `soldier`. Each row is tagged with the
// kind and shows its "Text_name" and "Image_icon"; `fill` completes it.
void AddResourceRows(const engine::Node* rowTemplate, engine::ListView* money, engine::ListView* soldier,
                     const std::function<void(engine::Node& row, const xmlWarMoney& kind)>& fill = {});

// Each row of the list, in order.
void ForEachRow(engine::ListView* list, const std::function<void(engine::Node& row)>& visit);

}  // namespace wardialog
