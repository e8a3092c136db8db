#pragma once
// The text-table ids of what the war screen itself tells the player, beyond
// the texts of the war's rules and notices. Each %d is filled through
// externToSprintf.

namespace WarViewText {

inline constexpr int kNotAvailable = 59300;  //
inline constexpr int kOrderTooLong = 59301;  // values, most values
// Watching a recorded war.
inline constexpr int kWatchPause = 59310;      //
inline constexpr int kWatchPlay = 59311;       //
inline constexpr int kWatchSpeed = 59312;      // speed
inline constexpr int kWatchTime = 59313;       // minutes, seconds shown; minutes, seconds in all
inline constexpr int kWatchEnded = 59314;      // as kWatchTime
inline constexpr int kWatchBadMinute = 59315;  //
// Catching up on a war the player comes back to.
inline constexpr int kCatchingUp = 59320;      //
inline constexpr int kCatchUpFrames = 59321;   // frames replayed, frames in all

} // namespace WarViewText
