#pragma once
// The war map's steps of script mode (see src/app/ScriptRunner.h):
//
//   tap-city SIDE N   scrolls the map to the N-th city (0 first, in the war's
//                     id order) of SIDE and taps it, as a player would:
//                     SIDE is own (the player's power), ally (another power
//                     of his team) or enemy (a power of the other team).
//                     Only map cities count, not founded camps nor the
//                     neutral side's.
//   tap-beyond SIDE N while a march is being chosen (the move panel is
//                     open), taps the road cell just beyond that city, so
//                     that the march leads through it: against a hostile
//                     city it ends there and attacks. The first tap shows
//                     the path, a second sends the order.
//   tap-battle N      scrolls the map to the N-th open battle (0 first, in
//                     the war's id order) that the player's side fights, and
//                     taps its end that side holds (his own city or camp
//                     first, else an ally's): the command panel then shows
//                     the battle's red button (Button_p_1, _2, _4 or _8, by
//                     the direction of the fight from that end).
//   wait-war-frame N SECONDS
//                     until the war has run N frames (its frame ticks from
//                     the server), at most SECONDS.
//
// A step fails when no war map is shown, the side has no such city or
// battle, or (for tap-beyond) no march is being chosen or no road beyond the
// city leads through it.
void RegisterWarScriptSteps();
