#include "engine/node.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"

#include <algorithm>

namespace engine {

namespace {
unsigned long long g_arrival = 0;
}

Node::Node() = default;

Node::Node(const Node& o)
    : std::enable_shared_from_this<Node>(), position_(o.position_), anchor_(o.anchor_),
      size_(o.size_), scaleX_(o.scaleX_), scaleY_(o.scaleY_), visible_(o.visible_),
      color_(o.color_), opacity_(o.opacity_), tag_(o.tag_), name_(o.name_),
      userData_(o.userData_), z_(o.z_) {
    if (o.renderTexture_) renderTexture_ = std::make_unique<RenderTexture>();
}

Node::~Node() {
    for (auto& c : children_) c->parent_ = nullptr;
}

void Node::addChild(const NodePtr& child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(const NodePtr& child, int localZOrder, int tag) {
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(const NodePtr& child, int localZOrder) {
    if (!child || child.get() == this || child->parent_ == this) return;
    // A node has one parent: adding it elsewhere moves it.
    NodePtr keep = child;
    if (child->parent_) child->parent_->removeChild(child.get(), false);
    child->parent_ = this;
    child->z_ = localZOrder;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenDirty_ = true;
    child->damageAbove();
    if (!running_) return;
    // During a lifecycle walk over this node's children the new child enters
    // after the walk; otherwise now.
    if (walking_ > 0) addedDuringWalk_ = true;
    else child->enterTree();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    NodePtr keep = *it; // destroyed (if last) only after the bookkeeping
    child->damageAbove();
    children_.erase(it);
    Detach(*keep, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    for (auto& c : children_) c->damageAbove();
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) Detach(*c, cleanup);
}

void Node::Detach(Node& child, bool cleanup) {
    if (child.running_) child.exitTree();
    if (cleanup) child.cleanup();
    child.parent_ = nullptr;
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<NodePtr>& Node::getChildren() const {
    sortChildren();
    return children_;
}

bool Node::hasChild(const Node* child) const {
    for (auto& c : children_)
        if (c.get() == child) return true;
    return false;
}

Node* Node::getChildByName(std::string_view name) const {
    for (auto& c : getChildren())
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : getChildren())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::findChild(std::string_view name) const {
    for (auto& c : getChildren()) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->findChild(name)) return n;
    }
    return nullptr;
}

Node* Node::findByPath(std::string_view path) const {
    const Node* n = this;
    while (n && !path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        if (!part.empty()) n = n->getChildByName(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

NodePtr Node::clone() const {
    NodePtr c = cloneSelf();
    for (auto& child : getChildren()) c->addChild(child->clone(), child->z_);
    return c;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    if (parent_) {
        parent_->childrenDirty_ = true;
        damageAbove();
    }
}

void Node::setRenderToTexture(bool on) {
    if (on == isRenderToTexture()) return;
    if (on) renderTexture_ = std::make_unique<RenderTexture>();
    else renderTexture_.reset();
    damageAbove();
}

void Node::contentChanged() { damageFrom(this); }

bool Node::isBaked() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->renderTexture_) return true;
    return false;
}

void Node::redrawNeeded() { Director::Instance().setNeedsRedraw(); }

void Node::damageFrom(const Node* first) const {
    redrawNeeded();
    if (!first || !first->isBaked()) return; // the common case: nothing to tell
    // The transform from this node to the one reached so far, built as the
    // walk goes up.
    Transform toAncestor;
    bool telling = false;
    for (const Node *n = this, *below = nullptr; n; below = n, n = n->parent_) {
        if (below) toAncestor = below->localTransform(n->childOffset()).then(toAncestor);
        telling = telling || n == first;
        if (telling && n->renderTexture_) n->renderTexture_->invalidate(RenderTexture::SubtreeBox(*this, toAncestor));
    }
}

Transform Node::nodeToParentTransform() const {
    return localTransform(parent_ ? parent_->childOffset() : Vec2{});
}

Transform Node::localTransform(Vec2 off) const {
    Transform t;
    t.sx = scaleX_;
    t.sy = scaleY_;
    t.tx = position_.x + off.x - anchor_.x * size_.width * scaleX_;
    t.ty = position_.y + off.y - anchor_.y * size_.height * scaleY_;
    return t;
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().then(t);
    return t;
}

Rect Node::getBoundingBox() const { return nodeToParentTransform().applyToBox(size_); }

void Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return;
    action->start(this);
    actions_.push_back(std::move(action));
    if (!actionsRegistered_) {
        actionsRegistered_ = true;
        Director::Instance().registerActions(this);
    }
}

void Node::stopAllActions() {
    // An action stopped from inside its own step stays alive until the step
    // returns (stepActions holds it); marking it stopped ends its sequence.
    for (auto& a : actions_) a->stop();
    actions_.clear();
}

void Node::stopAction(const Action* action) {
    std::erase_if(actions_, [action](const std::shared_ptr<Action>& a) { return a.get() == action; });
}

void Node::stepActions(float dt) {
    if (actions_.empty()) return;
    NodePtr keep = weak_from_this().lock(); // an action may remove this node
    auto running = actions_;
    const bool wasRunning = running_;
    for (auto& a : running) {
        // A node that left the scene meanwhile runs no further action.
        if (wasRunning && !running_) break;
        // Skip actions stopped by an earlier action's call-back.
        if (std::find(actions_.begin(), actions_.end(), a) == actions_.end()) continue;
        a->step(dt);
        if (a->isDone()) stopAction(a.get());
    }
}

void Node::scheduleUpdate() {
    if (updateScheduled_) return;
    updateScheduled_ = true;
    ++updateGeneration_;
    Director::Instance().registerUpdate(this);
}

void Node::unscheduleUpdate() { updateScheduled_ = false; }

void Node::enterTree() {
    if (running_) return;
    NodePtr keep = weak_from_this().lock(); // the hooks below may remove this node
    running_ = true;
    ++walking_;
    onEnter();
    // The children enter from a copy of the list, since their hooks may add,
    // remove or reorder siblings; children added meanwhile enter in the next
    // round, once. The walk ends when this node itself left the scene.
    do {
        addedDuringWalk_ = false;
        sortChildren();
        const std::vector<NodePtr> kids = children_;
        for (const NodePtr& c : kids) {
            if (!running_) break;
            if (c->parent_ == this && !c->running_) c->enterTree();
        }
    } while (running_ && addedDuringWalk_);
    --walking_;
}

void Node::exitTree() {
    // Once: a node removed from its parent by its own exit hook is leaving.
    if (!running_ || leaving_) return;
    NodePtr keep = weak_from_this().lock();
    leaving_ = true;
    ++walking_;
    sortChildren();
    const std::vector<NodePtr> kids = children_;
    for (const NodePtr& c : kids)
        if (c->parent_ == this && c->running_) c->exitTree();
    onExit();
    // Children added during the exit never entered: they enter with this
    // node, if it joins a running scene again.
    running_ = false;
    leaving_ = false;
    addedDuringWalk_ = false;
    --walking_;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleUpdate();
    for (auto& c : children_) c->cleanup();
}

void Node::draw(Renderer&, const Transform&, Color3B, std::uint8_t) {}

void Node::visit(Renderer& r, const Transform& parentWorld, Color3B parentColor,
                 std::uint8_t parentOpacity) {
    if (visible_) visitAt(r, parentWorld.then(nodeToParentTransform()), parentColor, parentOpacity);
}

void Node::visitAt(Renderer& r, const Transform& world, Color3B parentColor, std::uint8_t parentOpacity) {
    if (renderTexture_ && !r.isDrawingToTarget() && r.canRenderToTexture() && world.sx > 0 && world.sy > 0) {
        renderTexture_->draw(*this, r, world, parentColor, parentOpacity);
        return;
    }
    visitContent(r, world, parentColor, parentOpacity);
}

void Node::visitContent(Renderer& r, const Transform& world, Color3B parentColor, std::uint8_t parentOpacity) {
    // Most nodes of a big scene are leaves off the screen: leave them early.
    const bool onScreen = r.isOnScreen(world.applyToBox(size_));
    if (children_.empty() && !onScreen) return;
    const Color3B color = Modulate(color_, parentColor);
    auto opacity = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    sortChildren();
    const bool clip = clipsChildren();
    const Vec2 off = childOffset(); // once for all children
    auto& kids = children_;
    // Visits the children [from, to), inside this node's clip when it clips.
    auto visitChildren = [&](std::size_t from, std::size_t to) {
        if (from >= to) return;
        if (clip) r.pushClip(clipRect(world));
        for (std::size_t i = from; i < to; ++i) {
            Node& c = *kids[i];
            if (c.visible_) c.visitAt(r, world.then(c.localTransform(off)), color, opacity);
        }
        if (clip) r.popClip();
    };
    std::size_t below = 0; // children drawn before this node
    while (below < kids.size() && kids[below]->z_ < 0) ++below;
    visitChildren(0, below);
    if (onScreen) draw(r, world, color, opacity);
    visitChildren(below, kids.size());
}

Scene::Scene() { setContentSize(Director::Instance().getDesignSize()); }

} // namespace engine
