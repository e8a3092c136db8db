#pragma once
// The music volume the player chose in the settings (0 to 100, full by
// default), kept in the key-value store under "musicVolume" and applied to
// the engine's music at start-up and whenever it changes.

namespace MusicVolume {

inline constexpr const char* kStoreKey = "musicVolume";
inline constexpr int kDefault = 100;

// The stored volume; the default when none is stored or it cannot be read.
int Stored();
// Stores the volume (clamped to 0..100) and applies it at once.
void Set(int percent);
// Applies the stored volume (at start-up).
void ApplyStored();

} // namespace MusicVolume
