// The content lists the layout tests read (tab-separated files next to the
// tests) and the widget kinds the screens look widgets up as.
#pragma once

#include "engine/node.h"

#include <string>
#include <vector>

namespace tables {

// The source folder (MARCHFOLD_SOURCE_DIR, else the working folder).
std::string SourceDir();

// The rows of a tab-separated file of this test folder; empty lines and
// lines starting with '#' are skipped, and a row keeps its empty last cell.
std::vector<std::vector<std::string>> ReadTable(const std::string& name);

// "a,b,c" as its items (empty items dropped).
std::vector<std::string> Split(const std::string& list);

// Whether a node is of the widget kind ("panel", "listview", "text", ...)
// the screens look it up as. A list view is also a panel and a text field
// also a text, so those are told apart; a null node is of no kind.
bool IsKind(engine::Node* n, const std::string& kind);

} // namespace tables
