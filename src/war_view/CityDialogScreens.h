#pragma once
// Registers the city command dialogs (the interior, the hand-over, the
// standing orders: son kinds 0, 1 and 3 of the war map) and the first step of
// an army's dispatch (son kind 2), which opens the second itself.
void RegisterCityDialogScreens();
