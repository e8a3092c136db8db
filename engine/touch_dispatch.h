// Routes touches to the tree: the top-most enabled widget under a touch
// takes it; touches no widget takes go to the touch listeners. Each touch
// keeps its id and its receivers from began to ended.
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
    enum class Kind { Touch, Keyboard, Mouse };
    // The visible nodes with a listener of that kind, top-most first
    // (reverse drawing order).
    static std::vector<std::weak_ptr<Node>> ListenerNodes(Node* scene, Kind kind);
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
