/*
 * A panel that lines up its visible children in one direction and scrolls them by an offset
 * between 0, the start, and getMaxScrollOffset. doLayout gives the items positions within the
 * content, and scrolling then changes only childOffset, which shifts them together. Changes to the
 * items or the size set layoutDirty_, and drawing, touches and the wheel run doLayout before they
 * depend on positions. A touch selects the item under it until it travels past the drag threshold;
 * from then on it scrolls.
 */
#include "engine/list_view.h"

#include <cmath>

namespace engine {

namespace {
// Distance a touch must travel before it counts as a drag.
constexpr float kDragThreshold = 8.f;

Size BoxOf(const Node* n) {
    Size s = n->getContentSize();
    return {s.width * std::fabs(n->getScaleX()), s.height * std::fabs(n->getScaleY())};
}

// How far a touch has moved from where it began, along the list.
float DragDistance(ListViewDirection direction, const Touch& t) {
    Vec2 d = t.location - t.startLocation;
    return direction == ListViewDirection::Vertical ? d.y : d.x;
}
} // namespace

ListView::ListView() {
    setTouchEnabled(true);
    setClippingEnabled(true);
}

// Direction and margin are copied; scroll offset, selection, callbacks and drag state are not
// taken from the source.
ListView::ListView(const ListView& o)
    : Panel(o), direction_(o.direction_), margin_(o.margin_) {}

void ListView::setContentSize(Size s) {
    Panel::setContentSize(s);
    layoutDirty_ = true;
}

void ListView::pushBackCustomItem(const NodePtr& item) {
    if (!item) return;
    addChild(item);
    layoutDirty_ = true;
}

void ListView::insertCustomItem(const NodePtr& item, std::size_t index) {
    if (!item) return;
    // Items are children in the order they were added: re-add the later ones.
    std::vector<NodePtr> later;
    auto& kids = getChildren();
    for (std::size_t i = index; i < kids.size(); ++i) later.push_back(kids[i]);
    // later holds shared pointers, which keep the nodes alive while they are out of the tree, and
    // it is filled first because kids refers to the live list. Inserting X at 1 into A, B, C takes
    // out B and C, adds X and puts them back: A, X, B, C. An index past the end appends.
    for (auto& n : later) removeChild(n.get(), false);
    addChild(item);
    for (auto& n : later) addChild(n);
    layoutDirty_ = true;
}

void ListView::removeItem(std::size_t index) {
    if (Node* n = getItem(index)) {
        removeChild(n, true);
        layoutDirty_ = true;
        selected_ = -1;
        // Clamps the offset to the shorter content: with a view of 200 and content of 500 scrolled
        // to 300, removing 100 brings the offset down to 200.
        setScrollOffset(scroll_);
    }
}

void ListView::removeLastItem() {
    if (getItemCount()) removeItem(getItemCount() - 1);
}

void ListView::removeAllItems() {
    removeAllChildren(true);
    layoutDirty_ = true;
    selected_ = -1;
    scroll_ = 0;
}

std::vector<Node*> ListView::getItems() const {
    std::vector<Node*> out;
    for (auto& c : getChildren()) out.push_back(c.get());
    return out;
}

Node* ListView::getItem(std::size_t index) const {
    auto& kids = getChildren();
    return index < kids.size() ? kids[index].get() : nullptr;
}

long ListView::getIndex(const Node* item) const {
    auto& kids = getChildren();
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (kids[i].get() == item) return long(i);
    return -1;
}

float ListView::contentLength() const {
    float total = 0;
    bool first = true;
    for (auto& c : getChildren()) {
        if (!c->isVisible()) continue; // hidden items take no room
        Size b = BoxOf(c.get());
        // The margin goes between visible items only: three items of 40 with a margin of 5 make
        // 130.
        total += (direction_ == ListViewDirection::Vertical ? b.height : b.width) + (first ? 0 : margin_);
        first = false;
    }
    return total;
}

float ListView::getMaxScrollOffset() const {
    Size view = getContentSize();
    float extra = contentLength() - (direction_ == ListViewDirection::Vertical ? view.height : view.width);
    return extra > 0 ? extra : 0;
}

void ListView::setScrollOffset(float offset) {
    float m = getMaxScrollOffset();
    float was = scroll_;
    scroll_ = offset < 0 ? 0 : offset > m ? m : offset;
    if (scroll_ != was) contentChanged();
}

void ListView::doLayout() {
    if (!layoutDirty_) return;
    layoutDirty_ = false;
    Size view = getContentSize();
    bool vertical = direction_ == ListViewDirection::Vertical;
    float length = contentLength();
    // With y pointing up, a vertical list is filled downwards from the larger of content and view
    // height, so a short list hangs from the top. In a view of 200 with margin 10, items of 50 and
    // 30 get their lower edges at 150 and 110.
    float cursor = vertical ? (length > view.height ? length : view.height) : 0;
    for (auto& c : getChildren()) {
        if (!c->isVisible()) continue;
        Size b = BoxOf(c.get());
        Vec2 a = c->getAnchorPoint();
        if (vertical) {
            cursor -= b.height;
            // A position refers to the anchor point, so the anchor's share of the box is added to
            // put the item's edge at the cursor.
            c->setPosition(a.x * b.width, cursor + a.y * b.height);
            cursor -= margin_;
        } else {
            c->setPosition(cursor + a.x * b.width, view.height - b.height + a.y * b.height);
            cursor += b.width + margin_;
        }
    }
    // The content may have become shorter, so the offset is clamped again.
    setScrollOffset(scroll_);
}

Vec2 ListView::childOffset() const {
    const_cast<ListView*>(this)->doLayout();
    if (direction_ == ListViewDirection::Horizontal) return {-scroll_, 0};
    // Content of 500 in a view of 200 has a maximum of 300: offset 0 shifts by -300 and shows the
    // top, offset 300 shifts by 0 and shows the bottom.
    return {0, -getMaxScrollOffset() + scroll_};
}

// Climbs to the direct child of this list that contains n; null when n is not below the list.
Node* ListView::itemOf(Node* n) const {
    while (n && n->getParent() != this) n = n->getParent();
    return n;
}

Node* ListView::itemAt(Vec2 world) const {
    for (auto& c : getChildren()) {
        if (!c->isVisible()) continue;
        Size s = c->getContentSize();
        // The point is converted to the item's own space, so the unscaled size is the right one
        // here, unlike in BoxOf.
        if (Rect(0, 0, s.width, s.height).contains(c->convertToNodeSpace(world))) return c.get();
    }
    return nullptr;
}

void ListView::select(Node* item, ListViewEventType type) {
    long i = getIndex(item);
    if (i < 0) return;
    selected_ = i;
    if (eventCallback_) {
        // The callback may release the list or replace eventCallback_, so both the list and the
        // function are held for the call.
        NodePtr keep = shared_from_this();
        auto cb = eventCallback_;
        cb(this, type);
    }
}

// A positive delta moves towards later items. The end events depend on the direction of the push
// and not on actual movement, so a list that fits its view still reports an end.
void ListView::scrollBy(float delta) {
    float before = scroll_;
    setScrollOffset(scroll_ + delta);
    if (!scrollCallback_) return;
    NodePtr keep = shared_from_this();
    auto cb = scrollCallback_;
    bool vertical = direction_ == ListViewDirection::Vertical;
    if (scroll_ != before) cb(this, ScrollEventType::Scrolling);
    // Reaching (or pushing against) an end is reported once per drag.
    if (!hitEndThisDrag_ && delta > 0 && scroll_ >= getMaxScrollOffset()) {
        hitEndThisDrag_ = true;
        cb(this, vertical ? ScrollEventType::ScrollToBottom : ScrollEventType::ScrollToRight);
    } else if (!hitEndThisDrag_ && delta < 0 && scroll_ <= 0) {
        hitEndThisDrag_ = true;
        cb(this, vertical ? ScrollEventType::ScrollToTop : ScrollEventType::ScrollToLeft);
    }
}

bool ListView::onTouchBegan(const Touch& t) {
    if (!isEnabled() || !isTouchEnabled()) return false;
    doLayout();
    dragging_ = false;
    hitEndThisDrag_ = false;
    if (Node* item = itemAt(t.location)) select(item, ListViewEventType::OnSelectedItemStart);
    // The touch is taken even where no item lies under it, so a drag can start on empty space.
    return true;
}

bool ListView::interceptTouchMove(Widget*, const Touch& t) {
    if (!isEnabled() || !isTouchEnabled()) return false;
    // Only travel along the list counts, so a sideways swipe over a button in a vertical list
    // stays with the button.
    if (std::fabs(DragDistance(direction_, t)) < kDragThreshold) return false;
    dragging_ = true;
    // The touch began on a child, so onTouchBegan may not have reset this for the new drag.
    hitEndThisDrag_ = false;
    return true;
}

void ListView::onTouchMoved(const Touch& t) {
    if (!dragging_ && std::fabs(DragDistance(direction_, t)) >= kDragThreshold) dragging_ = true;
    if (!dragging_) return;
    // Scrolls by the latest step and not by the distance from the start, so the travel before the
    // threshold is not made up in a jump.
    Vec2 step = t.getDelta();
    // Dragging up in a vertical list shows later items; left in a horizontal one.
    scrollBy(direction_ == ListViewDirection::Vertical ? step.y : -step.x);
}

void ListView::onTouchEnded(const Touch& t) {
    // A touch that became a drag ends without selecting an item.
    if (!dragging_) {
        if (Node* item = itemAt(t.location)) select(item, ListViewEventType::OnSelectedItemEnd);
    }
    dragging_ = false;
}

void ListView::onTouchCancelled(const Touch&) { dragging_ = false; }

// Reports touches on widgets inside an item as selection of that item; moves and cancellations are
// ignored.
void ListView::descendantTouched(Widget* sender, TouchEventType type) {
    Node* item = itemOf(sender);
    if (!item) return;
    if (type == TouchEventType::Began) select(item, ListViewEventType::OnSelectedItemStart);
    else if (type == TouchEventType::Ended) select(item, ListViewEventType::OnSelectedItemEnd);
}

bool ListView::onMouseWheel(const MouseEvent& e) {
    if (!isEnabled() || !isTouchEnabled()) return false;
    doLayout();
    // Each wheel event counts as a drag of its own for reporting the ends.
    hitEndThisDrag_ = false;
    // Wheel up shows earlier items (towards the top, or the left).
    float notches = direction_ == ListViewDirection::Vertical ? e.wheelY : (e.wheelX != 0 ? -e.wheelX : e.wheelY);
    // A horizontal list prefers sideways motion and falls back to the ordinary wheel. One notch to
    // the right gives notches of -1 and so scrolls by +kWheelStep, towards later items.
    scrollBy(-notches * kWheelStep);
    return true;
}

void ListView::draw(Renderer& r, const Transform& world, Color3B color, std::uint8_t opacity) {
    // Items may have changed size or visibility since the last frame.
    layoutDirty_ = true;
    doLayout();
    Panel::draw(r, world, color, opacity);
}

} // namespace engine
