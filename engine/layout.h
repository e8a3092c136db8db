// Layout files: a node tree with widget kinds, properties and names, and an
// optional timeline, in an XML format of our own (see engine/LAYOUTS.md).
// Files are found through the search paths and parsed once.
#pragma once

#include "engine/node.h"
#include "engine/timeline.h"

#include <memory>
#include <string>

namespace engine {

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
