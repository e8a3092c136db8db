/*
 * Keeps a point's soldier figures acting as one group. BuildFigures loads them under the unit
 * widget, AllActionGo starts the same animation on each, and UpdateActionNodeNum changes only how
 * many are visible. The unit must be set before building, and its figures are dropped before the
 * unit itself.
 */
#include "war_view/GPLayout.h"

#include <algorithm>

#include "engine/layout.h"
#include "engine/timeline.h"
#include "engine/widget.h"

namespace {
constexpr const char* kWait = "wait";
constexpr const char* kAttackEnds[] = {"attack1", "attack2", "attack3", "attack4"};
} // namespace

// 401 soldiers give 2 figures; 0 soldiers still give 1, and 5000 would need 13 but are held at 12.
int GPLayout::FigureCount(int32_t soldiers) {
    int n = soldiers / kSoldiersPerFigure;
    if (soldiers % kSoldiersPerFigure > 0) ++n;
    return std::clamp(n, 1, kMaxFigures);
}

void GPLayout::AddActionNode(int number, int directionIndex, std::shared_ptr<engine::Timeline> timeline,
                             engine::NodePtr node) {
    directionIndex_ = directionIndex;
    figures_[number] = Figure{std::move(timeline), std::move(node)};
}

void GPLayout::DeleteActionNode() {
    for (auto& [number, figure] : figures_)
        if (figure.node) figure.node->removeFromParent(true);
    figures_.clear();
}

void GPLayout::AllActionGo(const std::string& name, bool loop) {
    // The direction is part of the animation's name: "wait" with direction index 2 plays "wait2".
    const std::string animation = name + std::to_string(directionIndex_);
    for (auto& [number, figure] : figures_)
        if (figure.timeline) figure.timeline->play(animation, loop);
}

void GPLayout::UpdateActionNodeNum(int32_t soldiers) {
    const int shown = FigureCount(soldiers);
    // Figure numbers start at 0, so 3 shown means numbers 0, 1 and 2. Hidden figures keep playing
    // and are in step when shown again.
    for (auto& [number, figure] : figures_)
        if (figure.node) figure.node->setVisible(number < shown);
}

void GPLayout::AnimationEnd() { AllActionGo(kWait, true); }

void GPLayout::BuildFigures(const std::string& figureLayout, int directionIndex) {
    DeleteActionNode();
    directionIndex_ = directionIndex;
    if (!unit) return;
    for (int i = 0; i < kMaxFigures; ++i) {
        engine::AnimatedLayout figure = engine::LoadAnimatedLayout(figureLayout);
        if (!figure.node) return; // reported once by the loader
        engine::Node* holder = unit->findByPath("Text_" + std::to_string(i));
        // A missing holder does not lose the figure; it goes directly under the unit.
        if (!holder) holder = unit.get();
        holder->addChild(figure.node);
        // One figure's callback is enough, because it sends the whole group back to waiting. It is
        // set for all four attack names, so it fires whichever direction is played.
        if (i == 0 && figure.timeline) {
            for (const char* attack : kAttackEnds)
                figure.timeline->setAnimationEndCallFunc(attack, [this] { AnimationEnd(); });
        }
        AddActionNode(i, directionIndex, figure.timeline, figure.node);
    }
    AllActionGo(kWait, true);
}

void GPLayout::RemoveUnit() {
    DeleteActionNode();
    if (unit) unit->removeFromParent(true);
    unit.reset();
}
