// Sample contents for looking at the war layouts: rows cloned from their
// templates into their lists and filled with plausible texts, as the screens
// will fill them.
#pragma once

#include "engine/node.h"

#include <string>
#include <vector>

namespace samples {

// A list of a layout and the hidden template its rows are cloned from.
struct ListFill {
    std::string list;     // name path of the list view
    std::string rowTemplate;
    int rows;
};

// The lists of every war dialog that has any, by layout file.
const std::vector<ListFill>& ListsOf(const std::string& file);

// A text a widget of that name could show in row `row` of its list, or
// outside any list when `row` is -1 ("Text_level" gives "12").
// The row template's name tells hero rows from building and resource rows.
std::string TextFor(const std::string& widgetName, int row, const std::string& rowTemplate = "");

// Fills every empty text below `n` with a sample for its name and shows the
// cost slots that a screen would show; list views are left alone (their
// rows are filled when they are cloned).
void FillTexts(engine::Node* n, int row, const std::string& rowTemplate = "");

// Clones the template of each list into it and fills the rows; returns the rows.
std::vector<engine::Node*> FillLists(engine::Node* root, const std::string& file);

// Every shown text, picture and control below `n`, not looking into list
// views (their rows are checked on their own), for the geometry checks.
void CollectShown(engine::Node* n, std::vector<engine::Node*>& out);

} // namespace samples
