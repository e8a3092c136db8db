#pragma once
// Keys of the player's choices in the engine's key-value store.
namespace StoreKeys {

// The last account name that passed the version check.
inline constexpr const char* kAccounts = "accounts";
// The last password that passed the version check; protected form only.
inline constexpr const char* kPassword = "password";
// True: the connect and world scenes play their music.
inline constexpr const char* kBackground = "background";
// True hides the purchase entry points.
inline constexpr const char* kLimitUnlock = "limitUnlock";
// True shows the administrative panels.
inline constexpr const char* kGm = "gm";

} // namespace StoreKeys
