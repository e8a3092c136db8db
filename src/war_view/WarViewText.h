#pragma once
// The text-table ids of what the war screen itself tells the player, beyond
// the texts of the war's rules and notices. Each %d is filled through
// externToSprintf.

namespace WarViewText {

inline constexpr int kNotAvailable = 59300;  //
inline constexpr int kOrderTooLong = 59301;  // values, most values

} // namespace WarViewText
