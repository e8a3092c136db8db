/*
 * Fills the copy while the battlefield can still be read, pairing the power found by
 * battle::SidePower, or id 0 if there is none, with the losses recorded under the same side index.
 */
#include "war_view/BattleOutcome.h"

#include "war/WarObject.h"
#include "war_view/BattleSides.h"

BattleOutcome BattleOutcome::Of(WarObject& war, const WarBattlefield& battlefield) {
    BattleOutcome outcome;
    outcome.battlefieldId = battlefield.id;
    outcome.winnerSide = battlefield.winnerSide;
    for (int side = 0; side < 2; ++side) {
        const WarPower* power = battle::SidePower(war, battlefield, side);
        outcome.sides[side] = Side{power ? power->id : 0, battlefield.soldiersLost[side], battlefield.heroesLost[side]};
    }
    return outcome;
}
