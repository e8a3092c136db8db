/*
 * Decides who receives a touch and keeps to that choice until the touch ends. began() searches the
 * scene from the top down: an enabled widget gets the touch alone, a disabled one blocks it, and
 * otherwise the visible nodes with touch listeners share it. The choice is stored by touch id, and
 * later moves and the end go to the stored receivers without another search. Receivers are held
 * weakly and handlers may change the scene, so the code locks nodes and copies what it needs
 * before calling out.
 */
#include "engine/touch_dispatch.h"

#include "engine/widget.h"

namespace engine {

namespace {

// At most one of `found` and `swallowed` is set, since the search stops at the first widget hit.
struct HitSearch {
    Vec2 p;
    Widget* found = nullptr;
    bool swallowed = false;
};

// How many of the children, in drawing order, are drawn before their parent.
std::size_t CountBelowParent(const std::vector<NodePtr>& kids) {
    // Relies on the children being sorted by z order, as counting stops at the first that is not
    // negative: -2, -1, 0, 3 gives 2.
    std::size_t n = 0;
    while (n < kids.size() && kids[n]->getLocalZOrder() < 0) ++n;
    return n;
}

// Walks in reverse drawing order; returns true when the search is over.
bool Hit(Node* n, const Transform& parentWorld, const Rect& clip, HitSearch& s) {
    // A hidden node hides its whole subtree from touches, whatever the children's own flags say.
    if (!n->isVisible()) return false;
    Transform world = parentWorld.then(n->nodeToParentTransform());
    // The narrowed clip applies to the children only; the node itself is tested against the clip
    // it inherited.
    Rect inner = n->clipsChildren() ? clip.intersection(n->clipRect(world)) : clip;
    auto& kids = n->getChildren();
    const std::size_t split = CountBelowParent(kids);
    // Children drawn over the parent come first, then the parent, then those below it. With four
    // children and a split of 2 the order is 3, 2, parent, 1, 0. Decrementing inside the test
    // keeps the unsigned index from wrapping within the loop.
    for (std::size_t i = kids.size(); i-- > split;)
        if (Hit(kids[i].get(), world, inner, s)) return true;
    if (auto* w = dynamic_cast<Widget*>(n); w && w->isTouchEnabled() && clip.contains(s.p) && w->hitTest(s.p)) {
        if (w->isEnabled()) s.found = w;
        else s.swallowed = true; // a disabled widget still covers what is below it
        return true;
    }
    for (std::size_t i = split; i-- > 0;)
        if (Hit(kids[i].get(), world, inner, s)) return true;
    return false;
}

using Kind = TouchDispatcher::Kind;

bool HasListener(const Node* n, Kind kind) {
    switch (kind) {
    case Kind::Touch: return n->getTouchListener() != nullptr;
    case Kind::Keyboard: return n->getKeyboardListener() != nullptr;
    case Kind::Mouse: return n->getMouseListener() != nullptr;
    }
    return false;
}

// Uses the same front-to-back order as Hit() but tests neither position nor clipping, so a
// listener hears of touches outside its node too.
void CollectListeners(Node* n, Kind kind, std::vector<std::weak_ptr<Node>>& out) {
    if (!n->isVisible()) return;
    auto& kids = n->getChildren();
    const std::size_t split = CountBelowParent(kids);
    for (std::size_t i = kids.size(); i-- > split;) CollectListeners(kids[i].get(), kind, out);
    if (HasListener(n, kind)) out.push_back(n->weak_from_this());
    for (std::size_t i = split; i-- > 0;) CollectListeners(kids[i].get(), kind, out);
}

using TouchHandler = std::function<void(const std::vector<Touch>&)> TouchListener::*;

void Deliver(const std::vector<std::weak_ptr<Node>>& nodes, const Touch& t, TouchHandler handler) {
    std::vector<Touch> one{t};
    for (auto& w : nodes) {
        NodePtr n = w.lock();
        // Checked for each node in turn, because an earlier handler in this loop may have removed
        // it from the scene.
        if (!n || !n->isRunning()) continue;
        TouchListener* l = n->getTouchListener();
        if (!l) continue;
        auto& cb = l->*handler;
        if (cb) {
            // The handler may replace or remove its own listener, which would destroy the function
            // while it runs.
            auto copy = cb;
            copy(one);
        }
    }
}

} // namespace

Widget* TouchDispatcher::WidgetAt(Node* scene, Vec2 p, bool* swallowed) {
    HitSearch s;
    s.p = p;
    // The starting clip reaches from -1e9 to 1e9 on both axes, so in practice only clipping nodes
    // limit the search.
    if (scene) Hit(scene, Transform{}, Rect(-1e9f, -1e9f, 2e9f, 2e9f), s);
    if (swallowed) *swallowed = s.swallowed;
    return s.found;
}

std::vector<std::weak_ptr<Node>> TouchDispatcher::ListenerNodes(Node* scene, Kind kind) {
    std::vector<std::weak_ptr<Node>> out;
    if (scene) CollectListeners(scene, kind, out);
    return out;
}

void TouchDispatcher::began(Node* scene, int id, Vec2 p) {
    if (!scene) return;
    // An id that begins again without having ended is cancelled first, so its old receiver is not
    // left waiting for an end.
    if (touches_.count(id)) cancelled(id, p);
    Active a;
    a.touch.id = id;
    a.touch.location = a.touch.startLocation = a.touch.previousLocation = p;
    bool swallowed = false;
    Widget* w = WidgetAt(scene, p, &swallowed);
    if (w) {
        NodePtr keep = w->shared_from_this();
        // A widget that declines the touch still uses it up: the record has neither holder nor
        // listeners, so later events of this id reach nobody.
        if (w->onTouchBegan(a.touch)) a.holder = keep;
        touches_[id] = std::move(a);
        return;
    }
    if (!swallowed) a.listeners = ListenerNodes(scene, Kind::Touch);
    // Copied rather than moved, since the delivery below still reads `a`, and a handler may change
    // the stored record meanwhile.
    touches_[id] = a;
    Deliver(a.listeners, a.touch, &TouchListener::onTouchesBegan);
}

// Also shifts the stored position, so call it once per event; a second call with the same point
// would make the previous and current locations equal.
TouchDispatcher::Active* TouchDispatcher::find(int id, Vec2 p) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return nullptr;
    Touch& t = it->second.touch;
    t.previousLocation = t.location;
    t.location = p;
    return &it->second;
}

void TouchDispatcher::moved(int id, Vec2 p) {
    Active* a = find(id, p);
    if (!a) return;
    Touch t = a->touch;
    if (NodePtr h = a->holder.lock()) {
        // Holders are set only from Widget pointers, which makes the static cast valid.
        auto* w = static_cast<Widget*>(h.get());
        // A scrolling list above the holder may take the touch over.
        for (Node* up = w->getParent(); up; up = up->getParent()) {
            auto* list = dynamic_cast<Widget*>(up);
            if (list && list->interceptTouchMove(w, t)) {
                NodePtr keepList = list->shared_from_this();
                // The holder changes before the two calls, as their handlers may remove the record
                // that `a` points to. The old holder gets a cancel, and from here on the ancestor
                // receives the moves and the end.
                a->holder = keepList;
                w->onTouchCancelled(t);
                list->onTouchMoved(t);
                return;
            }
        }
        if (w->isRunning()) w->onTouchMoved(t);
        return;
    }
    // A copy, because a handler may end this touch and erase the record during the loop.
    auto listeners = a->listeners;
    Deliver(listeners, t, &TouchListener::onTouchesMoved);
}

void TouchDispatcher::finish(int id, Vec2 p, bool cancel) {
    Active* a = find(id, p);
    if (!a) return;
    Active done = *a;
    // Erased before any handler runs, so a handler can begin a new touch with the same id without
    // losing it afterwards.
    touches_.erase(id);
    if (NodePtr h = done.holder.lock()) {
        auto* w = static_cast<Widget*>(h.get());
        // A holder that has left the scene gets no final event, and the touch does not fall back
        // to listeners.
        if (!h->isRunning()) return;
        if (cancel) w->onTouchCancelled(done.touch);
        else w->onTouchEnded(done.touch);
        return;
    }
    Deliver(done.listeners, done.touch,
            cancel ? &TouchListener::onTouchesCancelled : &TouchListener::onTouchesEnded);
}

} // namespace engine
