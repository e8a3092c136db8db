// Map generation at war start: cities placed from the shared random table,
// roads laid between neighbouring cities, the mirrored half of a mirrored
// pattern, and the first heroes of every city. Every client builds the same map.
#include <vector>

#include "war/WarArith.h"
#include "war/WarObject.h"

namespace {

constexpr int32_t kBorder = 2;            // cells kept free along each edge
constexpr int32_t kPlacementRadius = 4;   // no other city this close
// The road search starts at this radius and widens until it has found enough cities.
constexpr int32_t kFirstRoadRadius = 6;

const xmlPattern* Pattern(const WarObject& war) { return war.patternInfo ? war.patternInfo->pattern : nullptr; }

// The mirror cell of the point mirror of the map (full height H).
XY MirrorCell(int32_t x, int32_t y, int32_t width, int32_t height) { return XY{width - x, height - 1 - y}; }

// Direction bits 1 and 8, 2 and 4 exchanged.
int32_t MirrorJoins(int32_t joins) {
    // A point mirror reverses every direction: down-left (1) becomes up-right (8), and down-right
    // (2) becomes up-left (4). Joins 3, bits 1 and 2, thus become 12.
    return ((joins & 1) << 3) | ((joins & 8) >> 3) | ((joins & 2) << 1) | ((joins & 4) >> 1);
}

std::vector<int16_t> RecordAttributes(const xmlHero& record) {
    // Attributes from hero records are cut to 16 bits like those of the wire.
    return {static_cast<int16_t>(record.base0), static_cast<int16_t>(record.base1), static_cast<int16_t>(record.base2),
            static_cast<int16_t>(record.base3)};
}

}  // namespace

// Gives each city kind the positions of its names, 0 upwards. The positions are appended, so a
// second run would list each one twice.
void WarObject::CreateInit() {
    for (const auto& [kind, names] : Tables().CityNames()) {
        std::vector<int32_t>& pool = cityNamePool[kind];
        for (size_t position = 0; position < names.size(); ++position) pool.push_back(static_cast<int32_t>(position));
    }
}

// Every call uses up one ordinal of the group, even when the city ends up neutral, so it must be
// called exactly once per city. The third call for group 0 looks for a slot with startGroup 0 and
// ordinal 2. The mirrored half continues the same counts.
WarPower* WarObject::GetInitCityPower(int32_t group) {
    int32_t& count = groupCityCount[group];
    int32_t ordinal = count;
    count = war::WrapAdd(count, 1);
    for (auto& [id, power] : powers) {
        if (power.kind == 2 || !power.slot) continue;
        if (power.slot->startGroup == group && power.slot->ordinal == ordinal) return &power;
    }
    return GetPower(kNeutralPower);
}

// Neutral cities draw their amount from the pattern by city kind, other cities from their owner's
// level. A city with no matching entry, level or owner gets nothing.
void WarObject::GiveStartResources(WarCity& city) {
    const WarPower* owner = city.power;
    int32_t kind = city.KindId();
    if (owner && owner->id == kNeutralPower) {
        if (!patternInfo) return;
        auto found = patternInfo->neutralResources.find(kind);
        if (found != patternInfo->neutralResources.end()) city.increaseM(found->second);
    } else if (owner && owner->level) {
        city.increaseM(owner->level->startResources);
    }
}

// Places the cities, joins them by roads and then mirrors the result, in that order, since each
// step reads what the one before left. The order and number of WarRand calls are part of the map:
// one draw more or less shifts all later ones, and clients would no longer agree.
void WarObject::CreateBatlefield() {
    CreateInit();
    const xmlPattern* pattern = Pattern(*this);
    if (!pattern) return;
    const int32_t width = pattern->width;
    const bool mirrored = (pattern->mirrored & 1) != 0;
    // A mirrored pattern is generated only in its upper half: height 60 places cities within rows
    // 0 to 29, and ImageTDUnit fills the rest.
    const int32_t height = mirrored ? pattern->height / 2 : pattern->height;

    // Cities, group by group.
    std::vector<int32_t> specials;
    patternInfo->GetCityM(specials);
    const int32_t counts[3] = {pattern->cityCount1, pattern->cityCount2, pattern->cityCount3};
    // An extent of 4 or less leaves no cell between the borders, and the remainder in drawInside
    // would divide by zero.
    const bool roomForCities = width - 2 * kBorder > 0 && height - 2 * kBorder > 0;
    const int64_t missLimit = 2 * static_cast<int64_t>(randTable.size());
    // A drawn column or row at least kBorder cells from either edge of the extent.
    auto drawInside = [this](int32_t extent) {
        const uint32_t span = static_cast<uint32_t>(extent - 2 * kBorder);
        // The unsigned remainder keeps a negative draw from giving a negative cell. For extent 30
        // the span is 26, so results run from 2 to 27; a draw of 57 gives 5 + 2 = 7.
        return static_cast<int32_t>(static_cast<uint32_t>(WarRand()) % span) + kBorder;
    };
    for (int32_t group = 0; group < 3 && roomForCities; ++group) {
        int64_t misses = 0;
        for (int32_t placed = 0; placed < counts[group];) {
            int32_t x = drawInside(width);
            int32_t y = drawInside(height);
            std::vector<int32_t> near;
            GetSpaceCity(x, y, kPlacementRadius, near);
            // The limit is tested after both draws, so a group that gives up has still used two
            // more numbers. Moving the test up would change the draws of the next group.
            if (misses >= missLimit) break;
            if (!near.empty()) {
                // Counts draws rather than attempts, two for each rejected cell. With a table of
                // 1000 values the group gives up after 1000 rejected cells in a row.
                misses += 2;
                continue;
            }
            WarCity& city = cities_[AddCity(x, y, group, GetInitCityPower(group))];
            GiveStartResources(city);
            int32_t baseGrade = city.kind ? city.kind->baseGrade : 0;
            city.grade = war::WrapAdd(baseGrade, static_cast<int32_t>(static_cast<uint32_t>(WarRand()) % 3u));
            city.buildings[0] = 0;
            if (!specials.empty()) {
                // Each special building entry is handed out once. With three left, a draw of 7
                // picks index 1. Once none are left this draw is not made at all.
                size_t i = static_cast<uint32_t>(WarRand()) % specials.size();
                city.buildings[specials[i]] = 0;
                specials.erase(specials.begin() + static_cast<std::ptrdiff_t>(i));
            }
            city.recruitKinds[100] = 0;
            if (city.kind && city.kind->hasSoldier99 != 0) city.recruitKinds[99] = 0;
            ++placed;
            misses = 0;
        }
    }

    // Roads from every city to the cities around it.
    const int32_t radiusLimit = pattern->width + pattern->height + 2;
    for (auto& [id, city] : cities_) {
        std::vector<int32_t> near;
        for (int32_t radius = kFirstRoadRadius;; ++radius) {
            near.clear();
            GetSpaceCity(city.x, city.y, radius, near);
            // With fewer than three cities on the map no radius finds three.
            if (near.size() > 2 || radius >= radiusLimit) break;
        }
        for (int32_t otherId : near) {
            if (otherId == id) continue;
            const WarCity* other = GetCity(otherId);
            if (!other) continue;
            bool layRoad = true;
            // Where a route already exists, a direct road is added only if that route passes
            // through another city. With A to B and B to C joined, A still gets its own road to C.
            // An empty route leaves layRoad true.
            if (IsLine(city.x, city.y) && IsLine(other->x, other->y)) {
                XYList route;
                SelectLine(route, city.x, city.y, other->x, other->y);
                if (route.size() > 1) {
                    layRoad = false;
                    for (size_t i = 1; i + 1 < route.size(); ++i) layRoad = layRoad || IsCity(route[i].x, route[i].y);
                }
            }
            if (layRoad) CreateLine(city.x, city.y, other->x, other->y);
        }
    }

    // Every city joined to the second one (a lone city has nothing to join).
    if (cities_.size() >= 2) {
        const WarCity& hub = std::next(cities_.begin())->second;
        const XY hubCell{hub.x, hub.y};
        for (auto& [id, city] : cities_) {
            XYList route;
            SelectLine(route, city.x, city.y, hubCell.x, hubCell.y);
            // For the hub itself this cannot add a road, since CreateLine between equal cells lays
            // nothing.
            if (route.empty()) CreateLine(hubCell.x, hubCell.y, city.x, city.y);
        }
    }

    if (mirrored) {
        // The links must be chosen before mirroring; afterwards the upward scan would meet the
        // mirrored cities first.
        CreateTDImageLink(pattern->value9);
        ImageTDUnit();
    }
}

// Scans from the bottom row up, so the cities nearest the mirror line come first. One link is kept
// per column, and a city higher up replaces the one below it, though both count towards n. With n
// at 0 or less every city is scanned.
void WarObject::CreateTDImageLink(int32_t n) {
    const int32_t width = Width();
    int32_t taken = 0;
    for (int32_t y = Height() - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) {
            if (!IsCity(x, y)) continue;
            linkCities[x] = XY{x, y};
            ++taken;
            if (n > 0 && taken >= n) return;
        }
    }
}

void WarObject::ImageTDUnit() {
    const int32_t width = Width();
    const int32_t height = Height();
    struct CityCopy {
        XY cell;
        int32_t kind = 0;
        int32_t grade = 0;
        std::map<int32_t, int32_t> buildings;
        WarIdSet recruitKinds;
    };
    // The copies are taken first because AddCity adds to the container this loop walks.
    std::vector<CityCopy> copies;
    for (const auto& [id, city] : cities_)
        copies.push_back({MirrorCell(city.x, city.y, width, height), city.KindId(), city.grade, city.buildings,
                          city.recruitKinds});
    for (const CityCopy& copy : copies) {
        // The kind also serves as the group. The owner is not copied but comes from the next
        // ordinal, and the start resources follow that new owner.
        WarCity& city = cities_[AddCity(copy.cell.x, copy.cell.y, copy.kind, GetInitCityPower(copy.kind))];
        city.grade = copy.grade;
        GiveStartResources(city);
        city.buildings = copy.buildings;
        city.recruitKinds = copy.recruitKinds;
    }

    std::vector<WarLine> mirroredLines;
    std::map<int32_t, XY> mirrorLinks;
    lines_.ForEach([&](int32_t x, int32_t y, const WarLine& line) {
        XY cell = MirrorCell(x, y, width, height);
        mirroredLines.push_back(WarLine{cell.x, cell.y, MirrorJoins(line.joins)});
        auto link = linkCities.find(x);
        if (link != linkCities.end() && link->second == XY{x, y}) mirrorLinks[cell.x] = cell;
    });
    for (const WarLine& line : mirroredLines) lines_.At(line.x, line.y) = line;
    // The lines were written without AddLine, which normally advances the version, so it is
    // advanced here.
    ++roadsVersion_;

    auto link = linkCities.begin();
    auto mirror = mirrorLinks.begin();
    // mirrorLinks starts at its lowest column, which mirrors the link furthest right. With width
    // 20 and links at columns 3 and 9, the mirrors lie at 17 and 11, and 11 is taken first. A link
    // cell without a road has no mirror entry, so the walk stops at the shorter list.
    for (; link != linkCities.end() && mirror != mirrorLinks.end(); ++link, ++mirror)
        CreateLine(link->second.x, link->second.y, mirror->second.x, mirror->second.y);
}

void WarObject::CreateGarrisons() {
    const std::vector<const xmlHero*>& pool = Tables().NpcHeroPool();
    for (auto& [cityId, city] : cities_) {
        WarPower* owner = city.power;
        if (!owner) continue;
        const xmlPatternLevel* level = owner->level;
        if (owner->powerType == 3 && level) {
            for (size_t e = 0; e < level->npcHeroCounts.size(); ++e) {
                for (int32_t g = 0; g < level->npcHeroCounts[e]; ++g) {
                    // Each row e owns four pool positions, reused in turn: row 2 with a count of 6
                    // takes 8, 9, 10, 11, 8, 9.
                    size_t position = e * 4 + static_cast<size_t>(g % 4);
                    if (position >= pool.size() || !pool[position]) continue;
                    if (WarHero* hero = AddHero(pool[position]->id, RecordAttributes(*pool[position]), owner, cityId))
                        hero->AddExp(level->value5);
                }
            }
        }
        // This comes on top of the pool heroes above. The owner's whole entry list is offered to
        // each of its cities, not shared out among them.
        if (owner->id != kNeutralPower) {
            for (const auto& [xmlId, attributes] : owner->heroEntries) {
                if (WarHero* hero = AddHero(xmlId, attributes, owner, cityId)) hero->AddExp(level ? level->value5 : 0);
            }
        } else if (patternInfo) {
            auto found = patternInfo->neutralHeroes.find(city.KindId());
            if (found == patternInfo->neutralHeroes.end()) continue;
            for (int32_t xmlId : found->second) {
                // Neutral heroes get no starting experience, and ids without a record are skipped.
                if (const xmlHero* record = Tables().XmlHero(xmlId)) AddHero(xmlId, RecordAttributes(*record), owner, cityId);
            }
        }
    }
}
