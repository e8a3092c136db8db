// A scrolling list of items laid out top to bottom (or left to right). The
// items are its children, in the order they were pushed. Dragging scrolls it
// (a drag that starts on an item takes the touch away from the item); a
// touch that ends on an item without scrolling selects that item.
#pragma once

#include "engine/widget.h"

#include <functional>
#include <vector>

namespace engine {

enum class ListViewDirection { Vertical, Horizontal };
enum class ListViewEventType { OnSelectedItemStart = 0, OnSelectedItemEnd = 1 };
enum class ScrollEventType { ScrollToTop = 0, ScrollToBottom = 1, ScrollToLeft = 2, ScrollToRight = 3, Scrolling = 4 };

class ListView : public Panel {
public:
    using EventCallback = std::function<void(ListView* sender, ListViewEventType type)>;
    using ScrollCallback = std::function<void(ListView* sender, ScrollEventType type)>;

    ListView();
    static std::shared_ptr<ListView> create() { return std::make_shared<ListView>(); }

    void setDirection(ListViewDirection d) { direction_ = d; layoutDirty_ = true; contentChanged(); }
    ListViewDirection getDirection() const { return direction_; }
    void setItemsMargin(float m) { margin_ = m; layoutDirty_ = true; contentChanged(); }
    float getItemsMargin() const { return margin_; }

    void pushBackCustomItem(const NodePtr& item);
    // Inserts an item before position `index` (at the end when past it).
    void insertCustomItem(const NodePtr& item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    std::vector<Node*> getItems() const;
    Node* getItem(std::size_t index) const;
    std::size_t getItemCount() const { return getChildrenCount(); }
    // The position of an item, or -1.
    long getIndex(const Node* item) const;
    // The item last touched (selection start), or -1.
    long getCurSelectedIndex() const { return selected_; }

    void addEventListener(EventCallback cb) { eventCallback_ = std::move(cb); }
    void addScrollViewEventListener(ScrollCallback cb) { scrollCallback_ = std::move(cb); }

    // Scrolling: the offset runs from 0 (first item at the start) to the
    // length of the items beyond the view.
    float getScrollOffset() const { return scroll_; }
    float getMaxScrollOffset() const;
    void setScrollOffset(float offset);
    void jumpToTop() { setScrollOffset(0); }
    void jumpToBottom() { setScrollOffset(getMaxScrollOffset()); }
    // Lays out the items now (done lazily before drawing and input otherwise).
    void doLayout();

    Vec2 childOffset() const override;
    void setContentSize(Size s) override;
    bool onTouchBegan(const Touch& t) override;
    void onTouchMoved(const Touch& t) override;
    void onTouchEnded(const Touch& t) override;
    void onTouchCancelled(const Touch& t) override;
    bool interceptTouchMove(Widget* holder, const Touch& t) override;
    void descendantTouched(Widget* sender, TouchEventType type) override;
    // The wheel scrolls the list (kWheelStep units a notch) and is consumed.
    bool onMouseWheel(const MouseEvent& e) override;
    static constexpr float kWheelStep = 40.f;
    void draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) override;

protected:
    ListView(const ListView& o);
    NodePtr cloneSelf() const override { return NodePtr(new ListView(*this)); }

private:
    // The item (direct child) that holds a node, or null.
    Node* itemOf(Node* n) const;
    Node* itemAt(Vec2 world) const;
    void scrollBy(float delta);
    void select(Node* item, ListViewEventType type);
    float contentLength() const;

    ListViewDirection direction_ = ListViewDirection::Vertical;
    float margin_ = 0;
    float scroll_ = 0;
    long selected_ = -1;
    bool dragging_ = false;
    bool hitEndThisDrag_ = false;
    mutable bool layoutDirty_ = true;
    EventCallback eventCallback_;
    ScrollCallback scrollCallback_;
};

} // namespace engine
