#pragma once
// Registers the war map's battle and end dialogs: the battle view (son kind
// 5), the end of the war (6) and the power information (7).

void RegisterBattleScreens();
