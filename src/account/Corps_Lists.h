#pragma once
// What the corps and samsara screens share in their lists: pages of records
// walked in id order, the hero list item, and the colours of grades, counts
// and marks.
#include <functional>
#include <map>
#include <string>

#include "engine/types.h"

namespace engine {
class ListView;
class Node;
} // namespace engine
struct UserHero;

namespace corps_lists {

// A paged list shows this many rows when it is built, and this many more
// each time it is scrolled to its end (the reserve list of the group editor
// takes fewer at a time).
constexpr int kFirstPage = 15;
constexpr int kNextPage = 6;
constexpr int kNextReservePage = 4;

// Appends up to `rows` rows to `list`, walking `records` in ascending id from
// the id after the list's last row (from the first id when it is empty).
// Records that `keep` refuses are skipped and do not count; `add` appends the
// row of a kept record, tagged with its id.
template <class Record>
void AddPage(engine::ListView* list, const std::map<int, Record>& records, int rows,
             const std::function<bool(const Record&)>& keep, const std::function<void(int, const Record&)>& add);
// The id of the list's last row; false when the list is empty.
bool LastTag(const engine::ListView* list, int& tag);
// Calls `more` each time the list reports that it was scrolled to its bottom end.
void OnScrolledToBottom(engine::ListView* list, std::function<void()> more);

// A count out of a capacity by its fill ratio r: green up to 0.4, yellow up
// to 0.8, red beyond.
engine::Color3B FillColour(float ratio);
// Green when within the limit (or affordable), red otherwise.
engine::Color3B MarkColour(bool within);

// The hero list item: type icon "hero%d.png", name in the hero's quality
// colour, group cost, the four attributes and, where non-zero, the treasure
// bonus beside each (green when positive, red when negative).
void FillHeroItem(engine::Node* row, const UserHero& hero);
// A hero's name; its id in decimal when the data has no record of it.
std::string HeroName(const UserHero& hero);
std::string HeroName(int heroId);
// The type icon of a hero record id, or of type 0 when unknown.
void SetHeroIcon(engine::Node* row, int heroId);

template <class Record>
void AddPage(engine::ListView* list, const std::map<int, Record>& records, int rows,
             const std::function<bool(const Record&)>& keep, const std::function<void(int, const Record&)>& add) {
    int last = 0;
    auto it = LastTag(list, last) ? records.upper_bound(last) : records.begin();
    for (; it != records.end() && rows > 0; ++it) {
        if (keep && !keep(it->second)) continue;
        add(it->first, it->second);
        --rows;
    }
}

} // namespace corps_lists
