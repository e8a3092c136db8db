#include "app/TipQueue.h"

#include "engine/action.h"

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
    waiting_.pop_front();
    engine::NodePtr panel = make_ ? make_(tip) : nullptr;
    if (!panel) return;
    host_.addChild(panel, zOrder_);
    engine::Vec2 at = panel->getPosition();
    panel->runAction(engine::Sequence::create({engine::MoveTo::create(kSeconds, {at.x, at.y + kRise})}));
    shown_.push_back({panel, kSeconds});
    countdown_ = kSpacing;
}
