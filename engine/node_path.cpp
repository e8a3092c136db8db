/*
 * Walks a slash-separated path down from a start node, one part per step: each part is cut off the
 * front, split into name and index, then resolved by name first and by index second. A null from
 * either step ends the walk and is the result, while an empty path gives the start node itself.
 */
#include "engine/node_path.h"

#include <utility>

#include "engine/list_view.h"
#include "engine/node.h"

namespace engine {

namespace {
// A path part "name" or "name[i]": the name and the index (-1 without one).
std::pair<std::string, long> SplitIndex(const std::string& part) {
    auto open = part.rfind('[');
    if (open == std::string::npos || part.back() != ']') return {part, -1};
    std::string digits = part.substr(open + 1, part.size() - open - 2);
    // Nine digits at most keep std::stol within a 32-bit long. "row[12]" gives {"row", 12}, while
    // "row[x]" and "row[]" stay whole as plain names.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return {part, -1};
    return {part.substr(0, open), std::stol(digits)};
}

// Item or child i of a node.
Node* Indexed(Node* n, long i) {
    if (!n || i < 0) return n;
    if (auto* list = dynamic_cast<ListView*>(n)) return list->getItem(std::size_t(i));
    auto& kids = n->getChildren();
    return std::size_t(i) < kids.size() ? kids[std::size_t(i)].get() : nullptr;
}
} // namespace

Node* FindNodeByPath(Node* from, const std::string& path) {
    Node* n = from;
    std::string rest = path;
    bool search = false;
    if (rest.rfind("**/", 0) == 0) {
        search = true;
        rest = rest.substr(3);
    }
    while (n && !rest.empty()) {
        auto slash = rest.find('/');
        auto [name, index] = SplitIndex(rest.substr(0, slash));
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        // An empty name stays on the current node, so "[2]" indexes the start node directly.
        if (!name.empty()) n = search ? n->findChild(name) : n->getChildByName(name);
        search = false;
        n = Indexed(n, index);
    }
    return n;
}

} // namespace engine
