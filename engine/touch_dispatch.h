// Routes touches to the tree: the top-most enabled widget under a touch
// takes it; touches no widget takes go to the multi-touch listeners.
#pragma once

#include "engine/input.h"
#include "engine/node.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Widget;

class TouchDispatcher {
public:
    void began(Node* scene, int id, Vec2 p);
    void moved(int id, Vec2 p);
    void ended(int id, Vec2 p) { finish(id, p, false); }
    void cancelled(int id, Vec2 p) { finish(id, p, true); }
    void clear() { touches_.clear(); }
    // The nodes with a listener of some kind in a running tree, top-most first.
    static std::vector<std::weak_ptr<Node>> ListenerNodes(Node* scene, bool keyboard);
    // The widget a touch at p would reach (top-most, visible, not clipped).
    static Widget* WidgetAt(Node* scene, Vec2 p, bool* swallowed = nullptr);

private:
    struct Active {
        Touch touch;
        std::weak_ptr<Node> holder; // the widget, when one took it
        std::vector<std::weak_ptr<Node>> listeners;
    };
    Active* find(int id, Vec2 p);
    void finish(int id, Vec2 p, bool cancel);
    std::map<int, Active> touches_;
};

} // namespace engine
