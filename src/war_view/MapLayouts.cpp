/*
 * Decides which of a city's nodes are drawn and keeps its queue of waiting changes short.
 */
#include "war_view/MapLayouts.h"

#include "engine/list_view.h"

void CityLayout::SetVisible(bool seen, int index, bool shown) {
    if (founded == 1 && widget) widget->setVisible(seen);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // With index 2, lists 0, 1 and 3 stay hidden.
        if (lists[i]) lists[i]->setVisible(seen && shown && static_cast<int>(i) == index);
    }
}

void CityLayout::AddChangeValue(CityChange change) {
    if (pending.size() >= kMaxPendingChanges) pending.pop_front();
    pending.push_back(std::move(change));
}
