// Name paths to nodes, as tests and script mode write them: names joined by
// "/" from a node ("Panel_win/Button_back"); "**/" in front searches the
// whole tree for the first name; a name followed by [i] takes item i of a
// list view (or child i, in drawing order, of any other node), so
// "**/ListView_rooms[2]/Text_name" is the name in the third row rather than
// in the hidden row template.
#pragma once

#include <string>

namespace engine {

class Node;

// The node at `path` below `from`, or null.
Node* FindNodeByPath(Node* from, const std::string& path);

} // namespace engine
