// The scene graph: one node type with ordered children, a transform, a
// colour and opacity that cascade to the children, actions, a per-frame
// update, and optional input listeners.
//
// Ownership: a parent holds its children through shared pointers; a node
// removed from its parent is destroyed once nothing else holds it. Code that
// runs a node's callback (the director, actions, input dispatch) holds the
// node for the length of the call, so a handler may remove its own node.
//
// Lifecycle: a node entering the running scene gets onEnter() before its
// children do; a node leaving it gets onExit() after its children did. The
// tree may change while it is walked (entered, exited, updated, touched): a
// child added during a walk enters once, after the walk; a child removed
// during a walk gets no further calls; a handler may remove its own node or
// an ancestor.
#pragma once

#include "engine/types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class Action;
class Renderer;
class RenderTexture;
struct TouchListener;
struct KeyboardListener;
struct MouseListener;
using NodePtr = std::shared_ptr<Node>;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();

    static std::shared_ptr<Node> create() { return std::make_shared<Node>(); }

    // --- tree -----------------------------------------------------------
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int localZOrder);
    void addChild(const NodePtr& child, int localZOrder, int tag);
    // Removes the child; with clean-up its actions and updates stop (for the
    // whole subtree). The child is destroyed when no one else holds it.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getParent() const { return parent_; }
    // Children in drawing order: ascending local z-order, ties in the order
    // they were added.
    const std::vector<NodePtr>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    bool hasChild(const Node* child) const;
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;
    // Depth-first search below this node (children before grandchildren of
    // later siblings), not including this node itself.
    Node* findChild(std::string_view name) const;
    // A path of names separated by '/', each looked up among the direct
    // children of the previous one; an empty path is this node.
    Node* findByPath(std::string_view path) const;
    // A deep copy of this node and its subtree: properties are copied;
    // parents, actions, scheduled updates and callbacks are not.
    NodePtr clone() const;
    NodePtr self() { return shared_from_this(); }

    // --- properties -----------------------------------------------------
    // The setters tell render-to-texture ancestors that the drawing changed.
    void setPosition(Vec2 p) { place(position_, p); }
    void setPosition(float x, float y) { place(position_, Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { place(position_, Vec2(x, position_.y)); }
    void setPositionY(float y) { place(position_, Vec2(position_.x, y)); }
    void setAnchorPoint(Vec2 a) { place(anchor_, a); }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) {
        if (size_ == s) return;
        if (renderTexture_) contentChanged(); // its own box is drawn too, before and after
        place(size_, s);
        if (renderTexture_) contentChanged();
    }
    virtual Size getContentSize() const { return size_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        place(scaleX_, sx);
        place(scaleY_, sy);
    }
    void setScaleX(float s) { place(scaleX_, s); }
    void setScaleY(float s) { place(scaleY_, s); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setVisible(bool v) { place(visible_, v); }
    bool isVisible() const { return visible_; }
    // Visible and every ancestor visible.
    bool isVisibleInTree() const;
    // The tint multiplies this node's drawing and cascades to its children.
    void setColor(Color3B c) { place(color_, c); }
    Color3B getColor() const { return color_; }
    void setOpacity(std::uint8_t o) { place(opacity_, o); }
    std::uint8_t getOpacity() const { return opacity_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }

    // --- geometry -------------------------------------------------------
    // Maps local coordinates (origin at the bottom-left of the content box)
    // to the parent's child space.
    Transform nodeToParentTransform() const;
    // The same, with the parent's child offset given.
    Transform localTransform(Vec2 parentChildOffset) const;
    Transform nodeToWorldTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    Vec2 convertToNodeSpace(Vec2 world) const { return nodeToWorldTransform().applyInverse(world); }
    // The content box in the parent's coordinates.
    Rect getBoundingBox() const;
    // Offset added to every child's position (a scrolling list moves its
    // items this way).
    virtual Vec2 childOffset() const { return {}; }

    // --- actions and updates --------------------------------------------
    void runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    void stopAction(const Action* action);
    std::size_t getNumberOfRunningActions() const { return actions_.size(); }
    // Steps this node's actions; the director calls it once per frame.
    void stepActions(float dt);
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled_; }
    // The per-frame update of a scheduled node, with the elapsed seconds.
    virtual void update(float dt) { (void)dt; }

    // --- lifecycle ------------------------------------------------------
    // A node runs while it is part of the director's running scene; only
    // running nodes get updates, actions and input.
    bool isRunning() const { return running_; }
    // Stops actions and updates of this subtree.
    void cleanup();

    // --- input ----------------------------------------------------------
    void setTouchListener(std::shared_ptr<TouchListener> l) { touchListener_ = std::move(l); }
    TouchListener* getTouchListener() const { return touchListener_.get(); }
    void setKeyboardListener(std::shared_ptr<KeyboardListener> l) { keyboardListener_ = std::move(l); }
    KeyboardListener* getKeyboardListener() const { return keyboardListener_.get(); }
    void setMouseListener(std::shared_ptr<MouseListener> l) { mouseListener_ = std::move(l); }
    MouseListener* getMouseListener() const { return mouseListener_.get(); }

    // --- drawing --------------------------------------------------------
    // Draws this node's own content; `world` maps its local box to design
    // space. The default node draws nothing.
    virtual void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity);
    // Draws the subtree: children below z 0 first, then this node, then the rest.
    void visit(Renderer& r, const Transform& parentWorld, Color3B parentColor,
               std::uint8_t parentOpacity);
    // Whether the node clips its children to clipRect().
    virtual bool clipsChildren() const { return false; }
    // Design-space rectangle the children are clipped to (when clipsChildren).
    virtual Rect clipRect(const Transform& world) const { return world.applyToBox(getContentSize()); }

    // --- render to texture ----------------------------------------------
    // On, the subtree (this node and everything below it) is drawn into
    // textures, tiles of the screen made as they come into view, and each
    // frame draws those tiles instead of the nodes. A tile is drawn again
    // only when something in the subtree changes where it lies (through
    // the engine's setters, adding, removing or reordering children, or
    // contentChanged: the tiles under the changed node's boxes before and
    // after the change), or when the subtree's scale, tint or opacity
    // changes (all of them); moving this node keeps the tiles. Meant for big
    // layers that rarely change, such as a map's ground and decorations.
    // Input is not affected. Without render targets (or while one is being
    // drawn) the subtree is drawn as usual.
    void setRenderToTexture(bool on);
    bool isRenderToTexture() const { return renderTexture_ != nullptr; }
    // The tiles of a render-to-texture node, null when it is off.
    const RenderTexture* getRenderTexture() const { return renderTexture_.get(); }
    // Tells the render-to-texture nodes at or above this one that the
    // drawing of this node or of its subtree changed, within the boxes of
    // the subtree's nodes (a little spill around them included). The
    // engine's own widgets call it; a node kind of your own calls it when
    // its draw() would draw something else, and calls it before such a
    // change too when the drawing moves or shrinks.
    void contentChanged();

protected:
    // Lifecycle hooks, called by the engine (never call them yourself):
    // onEnter when the node has joined the running scene, before its
    // children enter; onExit when it leaves, after its children left (the
    // node still counts as running during onExit).
    virtual void onEnter() {}
    virtual void onExit() {}

    // Copies the properties only; subclasses override to copy theirs.
    Node(const Node& other);
    Node& operator=(const Node&) = delete;
    virtual NodePtr cloneSelf() const { return NodePtr(new Node(*this)); }
    void sortChildren() const;
    // Sets a property that places or shows this node in its parent: the
    // render-to-texture nodes above it (not this one) redraw.
    template <class T> void place(T& field, const T& value) {
        if (field == value) return;
        const bool baked = parent_ && parent_->isBaked();
        if (baked) damageAbove(); // where the subtree was drawn
        field = value;
        if (baked) damageAbove(); // and where it is drawn now
        else if (parent_) redrawNeeded();
    }

private:
    // Whether this node or one above it is drawn to texture.
    bool isBaked() const;
    // The next frame is drawn (Director::setNeedsRedraw).
    static void redrawNeeded();
    // Tells the render-to-texture nodes strictly above this one (or from
    // this one on) the box its subtree covers in each of them.
    void damageAbove() const { damageFrom(parent_); }
    void damageFrom(const Node* first) const;
    // Takes a child that has left children_ out of the tree.
    static void Detach(Node& child, bool cleanup);
    // The lifecycle walks: this node and its subtree join or leave the
    // running scene.
    void enterTree();
    void exitTree();
    void visitAt(Renderer& r, const Transform& world, Color3B parentColor, std::uint8_t parentOpacity);
    // Draws the subtree itself (children below z 0, this node, the rest).
    void visitContent(Renderer& r, const Transform& world, Color3B parentColor, std::uint8_t parentOpacity);

    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    unsigned long long arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    bool visible_ = true;
    Color3B color_;
    std::uint8_t opacity_ = 255;
    int tag_ = -1;
    std::string name_;
    void* userData_ = nullptr;
    int z_ = 0;

    std::vector<std::shared_ptr<Action>> actions_;
    bool actionsRegistered_ = false;
    bool updateScheduled_ = false;
    unsigned updateGeneration_ = 0;
    bool running_ = false;
    // Nesting depth of lifecycle walks over this node's children, and
    // whether a child was added during one (it enters after the walk).
    int walking_ = 0;
    bool addedDuringWalk_ = false;
    bool leaving_ = false; // exitTree is under way

    std::shared_ptr<TouchListener> touchListener_;
    std::shared_ptr<KeyboardListener> keyboardListener_;
    std::shared_ptr<MouseListener> mouseListener_;
    std::unique_ptr<RenderTexture> renderTexture_;

    friend class Director;
    friend class RenderTexture;
};

// A scene is the root of a tree the director runs; it covers the design area.
class Scene : public Node {
public:
    Scene();
    static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }

protected:
    Scene(const Scene& o) : Node(o) {}
    NodePtr cloneSelf() const override { return NodePtr(new Scene(*this)); }
};

// Looks up a node by path below `root` and casts it to T; null when missing
// or of another kind.
template <class T> T* FindAs(const Node* root, std::string_view path) {
    if (!root) return nullptr;
    return dynamic_cast<T*>(root->findByPath(path));
}

} // namespace engine
