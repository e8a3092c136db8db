/*
 * Keeps a percentage as decimal text in the key-value store and hands it to the audio engine,
 * clamped both on writing and on reading back.
 */
#include "app/MusicVolume.h"

#include "engine/audio.h"
#include "engine/user_default.h"

#include <charconv>
#include <string>

namespace MusicVolume {

namespace {
int Clamp(int percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }
} // namespace

int Stored() {
    const std::string text = engine::UserDefault::Instance().getStringForKey(kStoreKey, "");
    int percent = kDefault;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), percent);
    // The whole text must be a number: "80%" stops before its end and gives the default, while
    // "-5" parses and is clamped to 0.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return kDefault;
    return Clamp(percent);
}

void Set(int percent) {
    percent = Clamp(percent);
    engine::UserDefault& store = engine::UserDefault::Instance();
    store.setStringForKey(kStoreKey, std::to_string(percent));
    store.flush();
    engine::Audio::Instance().setMusicVolume(percent);
}

void ApplyStored() { engine::Audio::Instance().setMusicVolume(Stored()); }

} // namespace MusicVolume
