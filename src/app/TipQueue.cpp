/*
 * Tips wait in arrival order until Run, driven by the frame time, turns the oldest into a panel on
 * the host. Run also ages the shown panels and takes them off the host, and FitTipBar is a
 * separate helper for panels with long texts.
 */
#include "app/TipQueue.h"

#include "engine/action.h"
#include "engine/picture.h"
#include "engine/text.h"

void FitTipBar(engine::Text& text, engine::Node& bar) {
    const engine::Size area = text.getTextAreaSize();
    if (area.width <= 0) return;
    const float needed =
        engine::MeasureText(text.getFontName(), text.getFontSize(), text.getString(), area.width).height;
    if (needed <= area.height) return;
    const float grow = needed - area.height;
    text.setTextAreaSize({area.width, needed});
    const engine::Size size = bar.getContentSize();
    bar.setContentSize({size.width, size.height + grow});
    if (text.getParent() == &bar) {
        const engine::Vec2 at = text.getPosition();
        // With an area of 30 and a need of 90 the bar grows by 60; a text inside it moves up 30 to
        // stay in the middle.
        text.setPosition(at.x, at.y + grow / 2);
    }
}

TipQueue::TipQueue(engine::Node& host, int zOrder, MakePanel make)
    : host_(host), zOrder_(zOrder), make_(std::move(make)) {}

TipQueue::~TipQueue() = default;

void TipQueue::Run(float dt) {
    for (auto it = shown_.begin(); it != shown_.end();) {
        it->remaining -= dt;
        if (it->remaining <= 0) {
            it->panel->removeFromParent(true);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    countdown_ -= dt;
    if (!(countdown_ > 0)) countdown_ = 0;
    if (countdown_ != 0 || waiting_.empty()) return;
    TipsNews tip = waiting_.front();
    // Taken off the queue before the panel is made, so a tip without a panel is dropped; the
    // countdown stays 0 and the next tip gets its turn on the next call.
    waiting_.pop_front();
    engine::NodePtr panel = make_ ? make_(tip) : nullptr;
    if (!panel) return;
    host_.addChild(panel, zOrder_);
    engine::Vec2 at = panel->getPosition();
    panel->runAction(engine::Sequence::create({engine::MoveTo::create(kSeconds, {at.x, at.y + kRise})}));
    shown_.push_back({panel, kSeconds});
    countdown_ = kSpacing;
}
