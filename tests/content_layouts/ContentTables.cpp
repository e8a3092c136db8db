/*
 * Finds the source tree through an environment variable, reads tab-separated tables from it, cuts
 * comma lists and tests the widget class of a node. A test takes rows from ReadTable, passes a
 * cell to Split and checks each named widget with IsKind.
 */
#include "ContentTables.h"

#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tables {

std::string SourceDir() {
    const char* dir = std::getenv("MARCHFOLD_SOURCE_DIR");
    return dir ? dir : ".";
}

std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
    std::ifstream in(SourceDir() + "/tests/content_layouts/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    // A file that cannot be opened yields no rows and no error, so callers have to check the row
    // count.
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream cut(line);
        std::string cell;
        while (std::getline(cut, cell, '\t')) cells.push_back(cell);
        // getline gives no cell after a final tab, so an empty one is added: a, tab, b, tab
        // becomes three cells.
        if (line.back() == '\t') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream cut(list);
    std::string item;
    while (std::getline(cut, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

bool IsKind(engine::Node* n, const std::string& kind) {
    using namespace engine;
    if (!n) return false;
    // List views are excluded, so that no node counts as both panel and listview.
    if (kind == "panel") return dynamic_cast<Panel*>(n) && !dynamic_cast<ListView*>(n);
    if (kind == "listview") return dynamic_cast<ListView*>(n) != nullptr;
    if (kind == "text") return dynamic_cast<Text*>(n) && !dynamic_cast<TextField*>(n);
    if (kind == "textfield") return dynamic_cast<TextField*>(n) != nullptr;
    if (kind == "button") return dynamic_cast<Button*>(n) != nullptr;
    if (kind == "checkbox") return dynamic_cast<CheckBox*>(n) != nullptr;
    if (kind == "slider") return dynamic_cast<Slider*>(n) != nullptr;
    if (kind == "loadingbar") return dynamic_cast<LoadingBar*>(n) != nullptr;
    if (kind == "image") return dynamic_cast<ImageView*>(n) != nullptr;
    // Any non-null node is a "node"; an unknown kind gives false.
    return kind == "node";
}

} // namespace tables
