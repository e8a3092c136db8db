#pragma once
// The one tip queue of the program: short coloured texts that appear one at
// a time, at least half a second apart, each rising 280 units for 5 seconds
// and then removed. The root layer keeps one for the global tips, which
// survive scene switches, and every scene or dialog keeps one for its own,
// which go with it; they differ only in the panel they make for a tip.

#include "app/TipsNews.h"
#include "engine/node.h"

#include <cstddef>
#include <functional>
#include <list>

namespace engine {
class Text;
}

// Makes a tip's bar tall enough for its text: a text wider than its box
// wraps, and the box and the bar behind it grow by the lines it needs, so the
// text stays inside its bar. The bar is the text's parent or its sibling; both
// keep their centre.
void FitTipBar(engine::Text& text, engine::Node& bar);

class TipQueue {
public:
    // Makes the panel of one tip, or null when it cannot be shown (the tip is
    // then dropped rather than kept waiting forever).
    using MakePanel = std::function<engine::NodePtr(const TipsNews& tip)>;

    static constexpr float kSeconds = 5.0f; // how long a tip stays
    static constexpr float kSpacing = 0.5f; // the least time between two tips appearing
    static constexpr float kRise = 280.f;   // how far a tip rises while it stays

    // Panels are added to `host` at local z-order `zOrder`.
    TipQueue(engine::Node& host, int zOrder, MakePanel make);
    ~TipQueue();
    TipQueue(const TipQueue&) = delete;
    TipQueue& operator=(const TipQueue&) = delete;

    void Add(const TipsNews& tip) { waiting_.push_back(tip); }
    // Once per frame: removes the tips whose time is up, then shows the oldest
    // waiting tip when the spacing since the last one has passed.
    void Run(float dt);

    std::size_t Waiting() const { return waiting_.size(); }
    std::size_t Shown() const { return shown_.size(); }

private:
    struct ShownTip {
        engine::NodePtr panel;
        float remaining;
    };

    engine::Node& host_;
    int zOrder_;
    MakePanel make_;
    std::list<TipsNews> waiting_;
    std::list<ShownTip> shown_;
    float countdown_ = 0;
};
