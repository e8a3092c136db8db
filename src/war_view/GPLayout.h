#pragma once
// One battle point of the battle view (or, with point index 9, the city at a
// side's end): its panel, its selection panel, the hero (or city) it shows,
// the unit widget cloned into the panel while a hero stands there, and the
// soldier figures of that unit with their timelines.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {
class Panel;
class Timeline;
} // namespace engine

class GPLayout {
public:
    // The most figures a point shows, and how many soldiers one stands for.
    static constexpr int kMaxFigures = 12;
    static constexpr int kSoldiersPerFigure = 400;

    struct Figure {
        std::shared_ptr<engine::Timeline> timeline;
        engine::NodePtr node;
    };

    GPLayout() = default;
    GPLayout(engine::Panel* point, engine::Panel* select) : point(point), select(select) {}
    // The figures hold a call-back into this layout: it never moves.
    GPLayout(const GPLayout&) = delete;
    GPLayout& operator=(const GPLayout&) = delete;
    ~GPLayout() { DeleteActionNode(); }

    // How many figures stand for a number of soldiers: one per 400 begun,
    // at least one and at most twelve.
    static int FigureCount(int32_t soldiers);

    // Stores a figure under its number and the direction index (1 to 4)
    // that names its animations.
    void AddActionNode(int number, int directionIndex, std::shared_ptr<engine::Timeline> timeline,
                       engine::NodePtr node);
    // Removes every figure node from its parent and forgets the figures.
    void DeleteActionNode();
    // Every figure plays the animation `name` followed by the direction index.
    void AllActionGo(const std::string& name, bool loop);
    // Shows the first FigureCount(soldiers) figures and hides the rest.
    void UpdateActionNodeNum(int32_t soldiers);
    // Every figure goes back to its looped waiting animation.
    void AnimationEnd();

    // Builds the twelve figures of a soldier kind from its figure layout
    // under the unit widget's holders "Text_0" to "Text_11"; the end of the
    // first figure's attack brings all of them back to waiting. Starts them
    // waiting. Without a unit widget nothing is built.
    void BuildFigures(const std::string& figureLayout, int directionIndex);

    // Removes the unit widget (and its figures) from the point panel.
    void RemoveUnit();

    const std::map<int, Figure>& Figures() const { return figures_; }
    int DirectionIndex() const { return directionIndex_; }

    engine::Panel* point = nullptr;
    engine::Panel* select = nullptr;
    int32_t unitId = 0;      // the hero on a battle point, the city for point 9
    int32_t soldierKind = 0; // xmlSoldier id
    engine::NodePtr unit;    // clone of the unit template while a hero stands here

private:
    int directionIndex_ = 0;
    std::map<int, Figure> figures_;
};
