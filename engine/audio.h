// Background music. Without an audio device (or with SDL_AUDIODRIVER=dummy)
// the program runs silently: every call still succeeds and the requested
// state is kept, so screens behave the same.
#pragma once

#include <map>
#include <string>

typedef struct _Mix_Music Mix_Music;

namespace engine {

class Audio {
public:
    static Audio& Instance();
    // Loads a music file now so that playing it later does not stall.
    void preloadBackgroundMusic(const std::string& name);
    // Plays a music file (looped unless `loop` is false), replacing the current one.
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return !current_.empty(); }
    const std::string& getCurrentMusic() const { return current_; }
    bool isPreloaded(const std::string& name) const { return music_.count(name) != 0; }
    bool hasDevice() const { return device_; }
    // The music's loudness, 0 (silent) to 100 (full), applied at once and to
    // every music played later; kept without a device too.
    void setMusicVolume(int percent);
    int getMusicVolume() const { return volume_; }
    // Frees the music and closes the device (at shutdown and in tests).
    void shutdown();

private:
    Audio() = default;
    ~Audio();
    bool openDevice();
    Mix_Music* load(const std::string& name);

    std::map<std::string, Mix_Music*> music_;
    std::string current_;
    bool tried_ = false;
    bool device_ = false;
    int volume_ = 100;
};

} // namespace engine
