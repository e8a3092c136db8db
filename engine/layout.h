// Layout files: a node tree with widget kinds, properties and names, and an
// optional timeline, in an XML format of our own (see engine/LAYOUTS.md).
// Files are found through the search paths and parsed once.
#pragma once

#include "engine/node.h"
#include "engine/timeline.h"

#include <functional>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace engine {

// One element of a layout file, as a node kind registered by the game sees
// it: the element's name and its attributes. It is valid during the
// factory's call only.
class LayoutElement {
public:
    explicit LayoutElement(const tinyxml2::XMLElement* e) : e_(e) {}
    std::string kind() const;
    // The attribute's text, or null when it is absent.
    const char* attribute(const char* name) const;
    std::string str(const char* name, const char* def = "") const;
    float num(const char* name, float def) const;
    bool flag(const char* name, bool def) const;
    // "r,g,b" or "#rrggbb"; false when absent or malformed.
    bool color(const char* name, Color3B& out) const;

private:
    const tinyxml2::XMLElement* e_;
};

// Makes the node of a registered kind from its element; null skips the
// element (and its subtree).
using NodeKindFactory = std::function<NodePtr(const LayoutElement&)>;

// Registers a node kind that layouts can then declare as an element of that
// name, e.g. RegisterNodeKind("WarMap", ...) for <WarMap name="map" .../>.
// The factory makes the node and reads the kind's own attributes; the
// attributes every node takes (name, x, y, ...) and the child elements are
// applied after it, as for the built-in kinds. Registering a name again
// replaces its factory; a null factory removes the kind. The built-in kinds
// cannot be replaced: false is returned.
bool RegisterNodeKind(const std::string& kind, NodeKindFactory make);

// A new node tree built from the layout file, or null (reported once on
// standard error) when the file is missing or malformed.
NodePtr LoadLayout(const std::string& name);
// The layout's timeline, or null when it has none (or cannot be read).
std::shared_ptr<Timeline> LoadTimeline(const std::string& name);

// A layout with its timeline already running on the root (the timeline is
// null when the layout has none); play an animation by name to start it.
struct AnimatedLayout {
    NodePtr node;
    std::shared_ptr<Timeline> timeline;
};
AnimatedLayout LoadAnimatedLayout(const std::string& name);

// Builds a layout from XML text (the file name is used in fault reports).
NodePtr ParseLayout(const std::string& xml, const std::string& name);
std::shared_ptr<Timeline> ParseTimeline(const std::string& xml, const std::string& name);

// Forgets the parsed files (tests that rewrite a layout call it).
void ClearLayoutCache();

} // namespace engine
