/*
 * Runs a battle between the cities on two map cells, frame by frame. Init sizes both groups and
 * gives them the world pointer, so world must be set first. RunFrame looks both cities up again,
 * ends a battle that has lost its ground, and otherwise lets due points act, fills empty ones and
 * looks for a loser. Each occupied point carries a command and a countdown: at the end of the
 * countdown the command is carried out, and the default command normally starts a new one.
 */
#include "war/WarBattlefield.h"

#include <algorithm>
#include <set>

#include "war/WarArith.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"

using war::WrapAdd;
using war::WrapSub;

// ---- one battle point ----

void WarBattlefield::HeroInfo::Empty(WarObject& world) {
    // Tested before heroId is cleared, so emptying a vacant point posts no record.
    if (heroId > 0) world.PostBattleRecord(war::BR_PointHeroDeath, {battlefieldId, side, index});
    heroId = 0;
    soldiers = 0;
    soldierKind = 0;
}

// Restarts the countdown whatever the old command was, unlike ChangeCT.
void WarBattlefield::HeroInfo::SetCT(WarObject& world, int32_t c, int32_t a1, int32_t a2) {
    commandArg2 = a2;
    countdown = kCountdown;
    command = c;
    commandArg1 = a1;
    world.PostBattleRecord(war::BR_AttackType, {battlefieldId, side, index, command});
}

void WarBattlefield::HeroInfo::ChangeCT(WarObject& world, int32_t c, int32_t a1, int32_t a2) {
    // The countdown restarts only on a switch between attacking and the support commands. Going
    // from Supplement to ChangeHero, or repeating a command, keeps the time already waited.
    bool toAttack = c == CT_RandAttack && command != CT_RandAttack;
    bool toSupport = (c == CT_Supplement || c == CT_ChangeHero) && command != CT_Supplement && command != CT_ChangeHero;
    if (toAttack || toSupport) countdown = kCountdown;
    commandArg1 = a1;
    commandArg2 = a2;
    command = c;
    world.PostBattleRecord(war::BR_AttackType, {battlefieldId, side, index, command});
}

// A countdown of 3 is due on the third call. It goes on falling to 0 and below, so the point stays
// due every frame until SetCT or ChangeCT restarts it.
bool WarBattlefield::HeroInfo::RunFrame() {
    bool due = countdown <= 1;
    countdown = WrapSub(countdown, 1);
    return due;
}

// ---- the battlefield ----

void WarBattlefield::Init() {
    // Each row lists the side's own end first, so the direction is taken from that side towards
    // its enemy.
    const int32_t ends[2][4] = {{end1X, end1Y, end2X, end2Y}, {end2X, end2Y, end1X, end1Y}};
    for (int32_t side = 0; side < 2; ++side) {
        CoordinateFightGroup& group = groups[side];
        group.battlefieldId = id;
        group.side = side;
        group.world = world;
        group.direction = world ? world->GetPosition(ends[side][0], ends[side][1], ends[side][2], ends[side][3]) : 0;
        // The group's pointCount stays 0 until the first frame copies it.
        group.points.assign(static_cast<size_t>(std::max(pointCount, 0)), HeroInfo());
        for (int32_t i = 0; i < static_cast<int32_t>(group.points.size()); ++i) {
            group.points[i].battlefieldId = id;
            group.points[i].side = side;
            group.points[i].index = i;
        }
    }
}

// Asks the cities as they are now, not the powers stored in the groups. A null power matches
// nothing, not even a city without a power.
bool WarBattlefield::IsOpPower(const WarPower* power) const {
    if (!world || !power) return false;
    const WarCity* a = world->GetCity(end1X, end1Y);
    const WarCity* b = world->GetCity(end2X, end2Y);
    return (a && a->power == power) || (b && b->power == power);
}

// The power must hold one of the two cities now and also be the one stored in the group, which
// RunFrame refreshes once a frame.
void WarBattlefield::SetAutomatic(const WarPower* power, int32_t flag) {
    if (!IsOpPower(power)) return;
    for (CoordinateFightGroup& group : groups)
        if (group.power == power) group.automatic = flag;
}

// False for directions 1 and 8, true for the rest, including the 0 used without a world.
bool WarBattlefield::GetPosition() const {
    int32_t direction = world ? world->GetPosition(end1X, end1Y, end2X, end2Y) : 0;
    return direction != 1 && direction != 8;
}

// Adds the soldiers standing on the points to out, counted as the resource they are made from.
// Amounts already in out are kept and added to.
void WarBattlefield::GetCityHeroSoldier(int32_t cityId, WarAmounts& out) const {
    for (const CoordinateFightGroup& group : groups) {
        if (group.unitId != cityId) continue;
        for (const HeroInfo& point : group.points) {
            if (point.soldierKind == 0) continue;
            const xmlSoldier* soldier = world->Tables().XmlSoldier(point.soldierKind);
            if (!soldier) continue;
            out[soldier->resource] = WrapAdd(out[soldier->resource], point.soldiers);
        }
    }
}

void WarBattlefield::SetHeroInfo(int32_t side, int32_t point, int32_t heroId, int32_t command, int32_t arg1,
                                 int32_t arg2) {
    if (side < 0 || side > 1 || !world) return;
    CoordinateFightGroup& group = groups[side];
    if (point < 0 || point >= static_cast<int32_t>(group.points.size())) return;
    HeroInfo& info = group.points[point];
    // An order names the hero it was given for, so one that arrives after he was replaced is
    // dropped.
    if (info.heroId != heroId) return;
    // A replacement must be a hero this side's city can send now. RunFrame_DuePoints asks again
    // when the countdown ends, as he may have left by then.
    if (command == HeroInfo::CT_ChangeHero) {
        const int32_t cx = side == 0 ? end1X : end2X;
        const int32_t cy = side == 0 ? end1Y : end2Y;
        const WarCity* city = world->GetCity(cx, cy);
        if (!city || !city->IsHeroBattle(arg1)) return;
    }
    info.ChangeCT(*world, command, arg1, arg2);
}

// The distance is 1 to 3. An odd point counts as standing behind the even point before it and adds
// 1 while that one is occupied. From point 1 with a hero on 0, to point 3 with 2 vacant, the
// distance is 2.
int32_t WarBattlefield::RunFrame_GetInterval(int32_t sideA, int32_t pointA, int32_t sideB, int32_t pointB) const {
    auto covered = [this](int32_t side, int32_t point) {
        if (point % 2 != 1) return false;
        const std::vector<HeroInfo>& points = groups[side].points;
        return point - 1 < static_cast<int32_t>(points.size()) && points[point - 1].heroId > 0;
    };
    return 1 + (covered(sideA, pointA) ? 1 : 0) + (covered(sideB, pointB) ? 1 : 0);
}

bool WarBattlefield::RunFrame() {
    if (!world) return false;
    WarCity* end1 = world->GetCity(end1X, end1Y);
    WarCity* end2 = world->GetCity(end2X, end2Y);
    groups[0].city = end1;
    groups[1].city = end2;
    // Must come before the loop below: it compares the powers stored last frame with the cities'
    // present ones. It also returns true if either city is missing, so the loop can use both
    // pointers.
    if (RunFrame_EndClean(end1, end2)) {
        world->PostBattleRecord(war::BR_BattlefieldEnd, {id});
        return true;
    }
    for (int32_t side = 0; side < 2; ++side) {
        CoordinateFightGroup& group = groups[side];
        group.unitId = group.city->id;
        group.power = group.city->power;
        group.founded = group.city->founded;
        group.pointCount = pointCount;
    }
    frames = WrapAdd(frames, 1);
    RunFrame_DuePoints();
    RunFrame_AutoPlace();
    // The result is not used: even a decided battle returns false here, and it is
    // RunFrame_EndClean that reports the end in a later frame.
    RunFrame_Decide();
    return false;
}

// Every countdown is advanced first, then the due points act in random order, so neither side has
// a fixed first strike. A key packs side and index: side 1, point 3 is 65539.
void WarBattlefield::RunFrame_DuePoints() {
    std::set<int32_t> due;
    for (int32_t side = 0; side < 2; ++side) {
        for (HeroInfo& point : groups[side].points) {
            if (point.heroId > 0 && point.RunFrame()) due.insert(side * 65536 + point.index);
        }
    }
    while (!due.empty()) {
        // Unsigned, so that the remainder can't be negative as an offset into the set.
        uint32_t r = static_cast<uint32_t>(world->WarRand());
        auto picked = std::next(due.begin(), static_cast<std::ptrdiff_t>(r % due.size()));
        const int32_t key = *picked;
        const int32_t side = key / 65536;
        CoordinateFightGroup& group = groups[side];
        HeroInfo& point = group.points[key % 65536];
        switch (point.command) {
            case HeroInfo::CT_Supplement:
                group.CitySupplementSoldier(point);
                break;
            case HeroInfo::CT_RandAttack: {
                std::vector<GPValue> fallen;
                if (!RunFrame_CT_RandAttack(side, point.index, fallen)) RunFrame_NoTargetAttack(side, point);
                group.SetCTDefault(point);
                // The fallen leave their points and the due set at once, so a hero struck down
                // before his turn doesn't act in this frame.
                for (const GPValue& gone : fallen) {
                    groups[gone.side].PointDeath(groups[gone.side].points[gone.index]);
                    due.erase(gone.side * 65536 + gone.index);
                }
                break;
            }
            case HeroInfo::CT_ChangeHero:
                if (group.city && group.city->IsHeroBattle(point.commandArg1))
                    group.ChangeHeroInfo(point, point.commandArg1);
                else
                    group.SetCTDefault(point);
                break;
            // Another command does nothing and leaves the countdown alone, so the point is due
            // again next frame.
            default:
                break;
        }
        due.erase(key);
    }
}

// An attack that found no enemy point strikes the enemy city itself.
void WarBattlefield::RunFrame_NoTargetAttack(int32_t side, HeroInfo& point) {
    const int32_t enemy = 1 - side;
    WarCity* enemyCity = groups[enemy].city;
    if (enemyCity) {
        // What AttritionSoldier returns is taken as the part not absorbed: 300 returned out of 800
        // counts as 500 lost. The record posted below carries the full 800 regardless.
        int32_t lost = WrapSub(800, enemyCity->AttritionSoldier(800));
        soldiersLost[enemy] = WrapAdd(soldiersLost[enemy], lost);
        if (enemyCity->power) enemyCity->power->soldiersLost = WrapAdd(enemyCity->power->soldiersLost, lost);
    }
    if (WarHero* attacker = world->GetHero(point.heroId)) attacker->AddExp(300);
    world->PostBattleRecord(war::BR_PointHeroAttack, {id, side, point.index, enemy, 9, 800});
}

void WarBattlefield::RunFrame_AutoPlace() {
    for (CoordinateFightGroup& group : groups) {
        if (group.automatic == 0 || !group.city) continue;
        for (HeroInfo& point : group.points) {
            // A vacant point is filled in the same frame the city offers a hero. ChangeHeroInfo
            // takes him out of the city before the next point asks, so he isn't offered twice.
            if (point.heroId >= 1) continue;
            int32_t hero = group.city->GoBattleGoodHero(id, point.index);
            if (hero != 0) group.ChangeHeroInfo(point, hero);
        }
    }
}

// A side loses when its city has no soldiers left and no hero stands on its points; either one
// keeps it in the battle. End 1 is tested first, so side 1 wins if both are exhausted.
bool WarBattlefield::RunFrame_Decide() {
    WarCity* end1 = groups[0].city;
    WarCity* end2 = groups[1].city;
    if (end1->GetMoneySoldierTotal() == 0 && !groups[0].IsHeroInfo()) {
        winnerSide = 1;
        // The winner comes first in both pairs. The call may delete a city, so neither city
        // pointer is used after it.
        RunFrame_WinLost(end2, end1, groups[1], groups[0]);
        return true;
    }
    if (end2->GetMoneySoldierTotal() == 0 && !groups[1].IsHeroInfo()) {
        winnerSide = 0;
        RunFrame_WinLost(end1, end2, groups[0], groups[1]);
        return true;
    }
    return false;
}

// Ends the battle when a city is missing or the two powers no longer oppose each other. The forced
// cleanings come first, so that heroes whose city is gone or has changed hands go to their own
// power and not to the new owner.
bool WarBattlefield::RunFrame_EndClean(WarCity* end1City, WarCity* end2City) {
    CoordinateFightGroup& a = groups[0];
    CoordinateFightGroup& b = groups[1];
    if (!end1City) a.HeroInfoForceClean();
    if (!end2City) b.HeroInfoForceClean();
    if (!end1City && !end2City) return true;
    if (end1City && !world->IsPowerFF(end1City->power, a.power)) a.HeroInfoForceClean();
    if (end2City && !world->IsPowerFF(end2City->power, b.power)) b.HeroInfoForceClean();
    if (!end1City || !end2City) {
        (end1City ? a : b).HeroInfoNormalToCity();
        return true;
    }
    // Both cities still stand but their powers now go together, so each side takes its heroes and
    // soldiers home.
    if (world->IsPowerFF(end1City->power, end2City->power)) {
        a.HeroInfoNormalToCity();
        b.HeroInfoNormalToCity();
        return true;
    }
    return false;
}

// Picks the targets, deals the blows and lists the fallen. It returns false when no enemy point is
// occupied, and the caller then strikes the city. The fallen are not removed here.
bool WarBattlefield::RunFrame_CT_RandAttack(int32_t side, int32_t pointIndex, std::vector<GPValue>& fallen) {
    CoordinateFightGroup& own = groups[side];
    const int32_t enemySide = 1 - side;
    CoordinateFightGroup& enemy = groups[enemySide];
    HeroInfo& attacker = own.points[pointIndex];
    const int32_t k = attacker.soldierKind;

    std::vector<GPValue> nearList;
    std::vector<GPValue> farList;
    for (const HeroInfo& target : enemy.points) {
        if (target.heroId <= 0) continue;
        GPValue value{enemySide, target.index, RunFrame_GetInterval(side, pointIndex, enemySide, target.index)};
        bool isNear = false;
        // Near means within the reach of the soldier kind: distance 2 for kinds 101 and 203, any
        // for 300, otherwise 1. Kind 201 rolls for each target and prefers distance 2 on 0 to 50.
        // The roll stands before the distance test, so the number of draws doesn't depend on the
        // distances.
        if (k == 101 || k == 203) isNear = value.distance <= 2;
        else if (k == 300) isNear = true;
        else if (k == 201) isNear = (world->WarRand() % 100 <= 50) && value.distance == 2;
        else isNear = value.distance <= 1;
        (isNear ? nearList : farList).push_back(value);
    }
    if (nearList.empty() && farList.empty()) return false;

    std::vector<GPValue> targets;
    uint32_t r = static_cast<uint32_t>(world->WarRand());
    if (nearList.empty()) {
        // With nobody near, a far target is struck; the reduced damage for its distance comes from
        // RunFrame_ToHurtA.
        targets.push_back(farList[r % farList.size()]);
    } else {
        const GPValue chosen = nearList[r % nearList.size()];
        if (k == 300) {
            // Kind 300 hits every target whose distance has the same parity as the chosen one: if
            // distance 1 is chosen among 1, 2 and 3, those at 1 and 3 are struck.
            for (const GPValue& value : nearList)
                if (value.distance % 2 == chosen.distance % 2) targets.push_back(value);
        } else {
            targets.push_back(chosen);
        }
    }
    // Granted once per attack, however many targets it hits.
    if (WarHero* hero = world->GetHero(attacker.heroId)) hero->AddExp(300);
    for (const GPValue& target : targets) {
        HeroInfo& defender = enemy.points[target.index];
        int32_t damage = 0;
        RunFrame_ToHurtA(own, enemy, attacker, defender, target.distance, attacker.command, damage);
        soldiersLost[enemySide] = WrapAdd(soldiersLost[enemySide], damage);
        // Damage is capped at the soldiers left, so a beaten point shows 0 here. It is only noted,
        // because PointDeath would clear the hero before the caller is done with the attack.
        if (defender.soldiers < 1) {
            heroesLost[enemySide] = WrapAdd(heroesLost[enemySide], 1);
            fallen.push_back(target);
        }
        world->PostBattleRecord(war::BR_PointHeroAttack, {id, side, pointIndex, enemySide, target.index, damage});
    }
    return true;
}
