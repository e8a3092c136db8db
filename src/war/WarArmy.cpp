/*
 * Moves an army along its path each frame and turns it into a city when it halts or meets an
 * enemy. RunFrame takes the path cell by cell from the front, spending a fixed distance, and keeps
 * the world's army index up to date after each step. GetXY supplies the cell under the pixel
 * position. A true result means that the heroes and resources went to AddCityS.
 */
#include "war/WarArmy.h"

#include "app/ExternGeometry.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"

XY WarArmy::GetXY() {
    // cellKnown_ is needed because a new army at 0, 0 would match the initial cached position
    // before a cell was computed.
    if (!cellKnown_ || px != cellPx_ || py != cellPy_) {
        cell_ = WarObject::GetGeXY(px, py);
        cellPx_ = px;
        cellPy_ = py;
        cellKnown_ = true;
    }
    x = cell_.x;
    y = cell_.y;
    return cell_;
}

bool WarArmy::RunFrame(bool monthFlag) {
    if (!world) return false;
    if (monthFlag) DisasterLoss();
    world->IndexArmy(*this);
    if (moving == 0) {
        XY cell = GetXY();
        if (world->AroundIsHostile(cell.x, cell.y, power) || moveMode == 1) {
            world->AddCityS(power, cell.x, cell.y, WarIdSet(heroes), WarAmounts(resources), XY{-1, -1});
            return true;
        }
    }
    if (moving != 1) return false;
    if (path.empty()) {
        world->PostFrameEvent(war::FE_ArmyWait, {id});
        moving = 0;
        return false;
    }
    const float startX = px;
    const float startY = py;
    double budget = kSpeed;
    while (!path.empty()) {
        const XY next = path.front();
        // Tested before the step, so the army settles in the cell where it stands and hands over
        // its final path cell as the last argument.
        if (world->IsHostile(next.x, next.y, power)) {
            XY cell = GetXY();
            world->AddCityS(power, cell.x, cell.y, WarIdSet(heroes), WarAmounts(resources), path.back());
            return true;
        }
        auto [centreX, centreY] = WarObject::GetXYB(next.x, next.y);
        budget = externTwoPointMove(px, py, centreX, centreY, static_cast<float>(budget), px, py);
        world->IndexArmy(*this);
        // A positive rest means the centre was reached and the next cell gets what is left. With
        // nothing left, the cell stays in front for the next frame.
        if (!(budget > 0.0)) break;
        path.pop_front();
    }
    if (px != startX || py != startY) world->PostFrameEvent(war::FE_ArmyMove, {id});
    return false;
}
