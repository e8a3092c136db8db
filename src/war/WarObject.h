// The whole state of one war: the map and its roads, every power, city, army,
// hero and battlefield, the shared random table and the frame counter. Every
// client holds an identical copy; every walk goes in ascending key order.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/XmlMapRecords.h"
#include "war/CommonGame.h"
#include "war/WarArmy.h"
#include "war/WarBattlefield.h"
#include "war/WarCellGrid.h"
#include "war/WarCity.h"
#include "war/WarContext.h"
#include "war/WarFrame.h"
#include "war/WarHero.h"
#include "war/WarPower.h"
#include "war/WarPowerNpc.h"
#include "war/WarPowerRecord.h"
#include "war/WarRecords.h"
#include "war/WarRouteCache.h"
#include "war/WarSpace.h"
#include "war/WarTables.h"
#include "war/WarTypes.h"

struct xmlDisaster;

class WarObject {
public:
    static constexpr int32_t kNeutralPower = 10;
    static constexpr int32_t kNeutralTeam = 2;

    // The context's tables and presets must outlive the war, and so must its
    // record buffer when it has one.
    explicit WarObject(const WarContext& context) : context_(context) {}
    WarObject(const WarObject&) = delete;
    WarObject& operator=(const WarObject&) = delete;

    const WarTables& Tables() const { return *context_.tables; }
    const CommonGame& Presets() const { return *context_.presets; }

    // Records for the views, appended to the context's record buffer (dropped
    // without one).
    void PostFrameEvent(int32_t code, std::initializer_list<int32_t> fields) {
        if (context_.records) context_.records->Post(war::kBusFrameEvent, code, fields);
    }
    void PostBattleRecord(int32_t type, std::initializer_list<int32_t> fields) {
        if (context_.records) context_.records->Post(war::kBusBattle, type, fields);
    }
    void PostWorldCity(int32_t powerId, int32_t subKind, const std::string& cityName) {
        if (context_.records) context_.records->PostWorldCity(powerId, subKind, cityName);
    }
    void PostWorldPowerLeft(int32_t powerId) {
        if (context_.records) context_.records->PostWorldPowerLeft(powerId);
    }

    int32_t warId = 0;
    int32_t patternId = 0;
    int32_t warKind = 0;
    int32_t framePeriod = 0;
    int32_t frameNum = 0;
    std::vector<int32_t> randTable;
    int32_t randIndex = 0;
    WarPower* ownPower = nullptr;
    int32_t nextId = 1;
    const BattlefieldInfo* patternInfo = nullptr;
    std::map<int32_t, XY> linkCities;
    std::map<int32_t, std::vector<int32_t>> cityNamePool;
    WarFrame frame;
    int32_t month = 0;
    const xmlDisaster* disaster = nullptr;
    std::map<int32_t, int32_t> groupCityCount;
    std::map<int32_t, WarPower> powers;
    std::map<int32_t, WarHero> heroes;
    std::map<int32_t, WarBattlefield> battlefields;
    std::map<int32_t, WarPowerNpc> powerNpcs;

    // The containers the war keeps indexes of, to read (walks go in key
    // order); they change only through the operations below.
    // Road cells by cell.
    const WarCellGrid<WarLine>& Lines() const { return lines_; }
    // Cities (map and founded) by id.
    const std::map<int32_t, WarCity>& Cities() const { return cities_; }
    const std::map<int32_t, WarArmy>& Armies() const { return armies_; }
    // The open battlefields: pair key to battlefield id.
    const std::map<int32_t, int32_t>& BattlefieldIndex() const { return battlefieldIndex_; }
    // The cells the own side sees.
    const WarCellGrid<uint8_t>& Sight() const { return sight_; }

    // Called with the winning team when one team has no map city left; the
    // session sends it to the server (message 1013).
    std::function<void(int32_t winningTeam)> winLostSender;

    // Random draw.
    int32_t WarRand();
    std::string GetRandCityName(int32_t kind);

    // Map size, from the pattern of patternInfo (0 without one).
    int32_t Width() const { return patternInfo && patternInfo->pattern ? patternInfo->pattern->width : 0; }
    int32_t Height() const { return patternInfo && patternInfo->pattern ? patternInfo->pattern->height : 0; }

    // Lookups.
    WarPower* GetPower(int32_t id);
    WarPowerNpc* GetPowerNpc(int32_t id);
    WarPowerNpc* GetPowerNpc(const WarPower* power);
    WarPower* GetPowerU(int32_t userId);
    WarCity* GetCity(int32_t id);
    WarArmy* GetArmy(int32_t id);
    WarUnitBasis* GetUnitBasis(int32_t id);
    WarHero* GetHero(int32_t id);
    WarBattlefield* GetBattlefield(int32_t id);
    WarBattlefield* GetBattlefield(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t GetBattlefield(int32_t x, int32_t y, std::vector<int32_t>& list);
    bool IsXYBattlefield(int32_t x, int32_t y);
    bool IsLegalXY(int32_t x, int32_t y) const { return x >= 0 && x < Width() && y >= 0 && y < Height(); }
    // The neighbour of (x, y) in direction dir (1, 2: the row below, 4, 8: the
    // row above; 1 and 4 lean left), when it lies on the map.
    int32_t GetXY(int32_t x, int32_t y, int32_t dir, int32_t& nx, int32_t& ny) const {
        return war::NeighbourCell(x, y, dir, Width(), Height(), nx, ny) ? 1 : 0;
    }
    int32_t GetPosition(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    static std::pair<float, float> GetXYB(int32_t x, int32_t y);
    static XY GetGeXY(double px, double py);
    const WarLine* GetLine(int32_t x, int32_t y) const { return lines_.Find(x, y); }
    bool IsLine(int32_t x, int32_t y) const { return GetLine(x, y) != nullptr; }
    void GetLineJoinLine(int32_t x, int32_t y, XYList& list) const;
    // The same cells, into a fixed array; returns how many.
    int32_t GetLineJoins(int32_t x, int32_t y, std::array<XY, 4>& joins) const {
        const WarLine* line = GetLine(x, y);
        if (!line) return 0;
        const int32_t width = Width();
        const int32_t height = Height();
        int32_t count = 0;
        for (int32_t dir : {1, 2, 4, 8}) {
            int32_t nx = 0;
            int32_t ny = 0;
            if ((line->joins & dir) && war::NeighbourCell(x, y, dir, width, height, nx, ny))
                joins[count++] = XY{nx, ny};
        }
        return count;
    }
    WarCity* GetCity(int32_t x, int32_t y);
    bool IsCity(int32_t x, int32_t y) const;
    void GetArmy(int32_t x, int32_t y, std::vector<int32_t>& list) const;
    void GetSpace(int32_t x, int32_t y, int32_t r, WarCellMap& out) const;
    // The same cells appended to a list, in ascending x, then y.
    void GetSpace(int32_t x, int32_t y, int32_t r, XYList& out) const;
    void GetSpaceCity(int32_t x, int32_t y, int32_t r, std::vector<int32_t>& list) const;
    void GetSpaceLine(int32_t x, int32_t y, int32_t r, XYList& list) const;
    WarCity* GetRecentlyCity(const WarPower* power, int32_t x, int32_t y, int32_t excludeId);
    bool IsSee(int32_t x, int32_t y) const;
    static int32_t GetPairKey(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static int32_t PackCell(int32_t x, int32_t y);

    // Creation and removal.
    // The power with that id, created (bound to this war) when missing; an
    // existing power keeps its fields.
    WarPower& AddPower(int32_t id);
    // The controller of a computer power, created (bound to it) when missing.
    WarPowerNpc& AddPowerNpc(WarPower& power);
    void AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void CreateLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t AddCity(int32_t x, int32_t y, int32_t kind, WarPower* power);
    int32_t AddCityS(WarPower* power, int32_t x, int32_t y, const WarIdSet& heroMap, const WarAmounts& resourceMap,
                     XY target);
    WarHero* AddHero(int32_t xmlId, const std::vector<int16_t>& attributes, WarPower* power, int32_t cityId);
    int32_t AddArmy(WarPower* power, int32_t x, int32_t y, const WarIdSet& heroMap, const WarAmounts& resourceMap);
    int32_t AddBattlefield(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void DeleteArmy(int32_t id);
    // Files the army under the cell it stands on now (after it was created or moved).
    void IndexArmy(WarArmy& army);
    void DeleteCity(int32_t id);
    void DeletePBattlefield(int32_t key);
    void UnlockSee(int32_t x, int32_t y);

    // Hostility.
    bool IsPowerFF(const WarPower* a, const WarPower* b) const;
    bool IsHostile(int32_t x, int32_t y, const WarPower* power);
    bool AroundIsHostile(int32_t x, int32_t y, const WarPower* power);
    void GetDangerous(const WarPower* power, int32_t x, int32_t y, XYList& list);
    // The cities on the road cells joined to a city's cell, in the order of
    // GetLineJoinLine. Each city keeps its list until a city comes or goes
    // next door or a road is laid.
    std::span<WarCity* const> JoinedCities(WarCity& city);

    // Armies and routes.
    void SetArmyMove(int32_t armyId, int32_t x, int32_t y, int32_t mode);
    void SelectLine(XYList& route, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void OriginSelectLine(int32_t x, int32_t y, const XYList& targets, XYList& route) const;

    // Sends an army out of a city (order 120 and the cities' standing orders).
    void RunFrame_CityOutArmy(const std::vector<int32_t>& order, WarPower* power);
    // Counts the map cities of every team; reports the winner when a team has
    // none. Returns the winning team, or -1.
    int32_t GoIsCityWinLost();

    // Session (WarSession.cpp, WarFrame.cpp): what the messages of a war do
    // (their decoding is the session layer's), the start, the lockstep frame
    // and the end.
    // Message 1001: more values for the random table.
    void AppendRandTable(const std::vector<int32_t>& values);
    // Message 1002: one power record. A power sent again is overwritten but
    // keeps its hero entries; repeated hero keys append.
    WarPower& SetPower(const WarPowerRecord& record);
    // Message 1008: an order for the next frame from a power (which may not exist).
    void QueueOrder(int32_t powerId, std::vector<int32_t> data);
    // Message 1012: a power has left.
    void PowerLeft(int32_t powerId);
    // Message 1013: the final states of the powers, then the end.
    void SetResults(const std::vector<std::pair<int32_t, int32_t>>& states);
    // Whether Start has run (message 1003).
    bool Started() const { return patternInfo != nullptr; }
    void Start();
    void RunFrame();
    void RunFrame_();
    void RunFrame_PowerNpc();
    void RunFrame_CorrectFrame();
    void End();
    // Whether End has run (the results came, or the own power left).
    bool Ended() const { return ended_; }

    // Map generation (WarMapCreate.cpp).
    void CreateInit();
    WarPower* GetInitCityPower(int32_t group);
    void CreateBatlefield();
    void CreateTDImageLink(int32_t n);
    void ImageTDUnit();
    // Every city's first heroes, after the map is built.
    void CreateGarrisons();

private:
    WarContext context_;
    bool ended_ = false;
    WarCellGrid<WarLine> lines_;
    std::map<int32_t, WarCity> cities_;
    WarCellGrid<WarCity*> cityGrid_;  // the city on each cell
    // Counts the changes of the roads, so that what was worked out from them
    // (the cities' joined cities, the kept routes) is known to be out of date.
    uint32_t roadsVersion_ = 0;
    // A city came or went on a cell: the cities around it look again.
    void ForgetJoinedCities(int32_t x, int32_t y);
    std::map<int32_t, WarArmy> armies_;
    std::map<int32_t, int32_t> battlefieldIndex_;
    // The packed cells (PackCell) of the two ends of every open battlefield,
    // ascending: no open battlefield touches a cell whose packing is missing
    // here, so its neighbourhood needs no search.
    std::vector<int32_t> openEnds_;
    bool IsOpenEnd(int32_t x, int32_t y) const {
        return std::binary_search(openEnds_.begin(), openEnds_.end(), PackCell(x, y));
    }
    WarCellGrid<uint8_t> sight_;
    void RunFrame_ChooseDisaster();
    // Brings the sight up to date with frameSeers_.
    void RunFrame_Sight();
    // How many cities, armies and battlefields were removed so far: a walk
    // over them steps on directly unless its current entry may be gone.
    uint64_t removals_ = 0;
    void GiveStartResources(WarCity& city);
    int32_t NewId();
    // A city of a kind under a fresh id, filed under its cell and named from
    // the kind's pool; the callers finish it.
    WarCity& NewCity(int32_t x, int32_t y, int32_t kind, WarPower* power, int32_t founded);
    // The armies standing on each cell, so that the hostility checks look at
    // one cell's armies instead of every army. An army leaves the index
    // before it is deleted, so the pointer stays good.
    struct IndexedArmy {
        int32_t id;
        WarArmy* army;
        const WarPower* power;  // the army's, which it keeps for life
        bool operator<(int32_t otherId) const { return id < otherId; }
    };
    WarCellGrid<std::vector<IndexedArmy>> armyGrid_;  // per cell, in ascending id
    void UnindexArmy(WarArmy& army);
    // Adds (delta 1) or takes (delta -1) one seer's cells to the sight counts.
    void CoverSight(XY seer, int32_t delta);
    // The seers of this frame and of the frame the sight was built for, in
    // walk order; kept between frames so that their storage is reused.
    std::vector<XY> frameSeers_;
    std::vector<XY> lastFrameSeers_;
    // The radius the sight was built with, and how many seers stand on each
    // cell (seers on one cell see alike, so a cell's cells are covered once).
    int32_t sightRadius_ = -1;
    WarCellGrid<int32_t> seersOnCell_;
    // The change of seersOnCell_ in this frame, on the cells it touched.
    WarCellGrid<int32_t> seerChange_;
    std::vector<XY> seerCellsChanged_;
    // How many seer cells see each cell of the map (x * height + y).
    std::vector<int32_t> sightCover_;
    // Appends the route from (x, y) to the first target reached, as kept from
    // the same search under the same roads or as found by FindRoute.
    void SearchRoute(int32_t x, int32_t y, const XY* targets, size_t targetCount, XYList& route) const;
    void FindRoute(XY start, const XY* targets, size_t targetCount, XYList& route) const;
    // The storage of the route search, kept from one search to the next.
    struct RouteScratch {
        struct Node {
            XY cell;
            int32_t parent;  // index of the previous node, -1 for the start
        };
        // Per cell (x * height + y): the stamp of the search that reached it,
        // and of the search that has it among its targets.
        std::vector<uint32_t> visited;
        std::vector<uint32_t> target;
        uint32_t stamp = 0;
        std::vector<Node> nodes;
        std::vector<int32_t> frontier, next, branches;
    };
    mutable RouteScratch routeScratch_;
    mutable WarRouteCache routeCache_;
};
