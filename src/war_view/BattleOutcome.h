#pragma once
// The outcome of a battle as the battle view last saw it: who fights on each
// side, who won and what each side lost. The battlefield leaves the war in
// the frame that announces its end, so the outcome dialog shown then reads
// this copy.
#include <array>
#include <cstdint>

class WarBattlefield;
class WarObject;

struct BattleOutcome {
    struct Side {
        int32_t powerId = 0; // 0: none known
        int32_t soldiersLost = 0;
        int32_t heroesLost = 0;
    };
    int32_t battlefieldId = 0; // 0: nothing seen yet
    int32_t winnerSide = -1;
    std::array<Side, 2> sides{};

    static BattleOutcome Of(WarObject& war, const WarBattlefield& battlefield);
};
