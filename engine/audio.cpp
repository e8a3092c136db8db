/*
 * Plays background music through SDL_mixer and keeps the requested state even when there is no
 * sound. The device opens on the first load, and loaded music stays cached by name until
 * shutdown(). The current name records what was asked for, not what is audible.
 */
#include "engine/audio.h"

#include "engine/file_utils.h"
#include "engine/report.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

Audio& Audio::Instance() {
    static Audio audio;
    return audio;
}

Audio::~Audio() { shutdown(); }

bool Audio::openDevice() {
    // One attempt only: a failure is remembered until shutdown() clears it.
    if (tried_) return device_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportOnce(std::string("no audio, running silently: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        ReportOnce(std::string("no audio device, running silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = true;
    // Applies a volume chosen before the device opened; the mixer's full scale is 128, so 50
    // percent becomes 64.
    Mix_VolumeMusic(volume_ * MIX_MAX_VOLUME / 100);
    return true;
}

Mix_Music* Audio::load(const std::string& name) {
    auto it = music_.find(name);
    if (it != music_.end()) return it->second;
    Mix_Music* m = nullptr;
    if (openDevice()) {
        std::string full = FileUtils::Instance().fullPathForFilename(name);
        if (full.empty()) ReportOnce("music not found: " + name);
        else if (!(m = Mix_LoadMUS(full.c_str()))) ReportOnce("music cannot be read: " + name);
    }
    // Failures are cached as null too, so a missing file is not searched for again on each play.
    music_[name] = m;
    return m;
}

void Audio::preloadBackgroundMusic(const std::string& name) { load(name); }

void Audio::playBackgroundMusic(const std::string& name, bool loop) {
    current_ = name;
    if (Mix_Music* m = load(name)) Mix_PlayMusic(m, loop ? -1 : 1);
}

void Audio::setMusicVolume(int percent) {
    volume_ = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (device_) Mix_VolumeMusic(volume_ * MIX_MAX_VOLUME / 100);
}

void Audio::stopBackgroundMusic() {
    current_.clear();
    if (device_) Mix_HaltMusic();
}

void Audio::shutdown() {
    if (device_) Mix_HaltMusic();
    // Music must be freed while the mixer is still open, hence before Mix_CloseAudio().
    for (auto& [name, m] : music_)
        if (m) Mix_FreeMusic(m);
    music_.clear();
    current_.clear();
    if (device_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device_ = false;
    tried_ = false;
}

} // namespace engine
