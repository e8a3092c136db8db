// Checks the four music tracks: each file is an unbroken chain of MPEG audio
// Layer III frames (walked header by header to the last byte), lasts as long
// as a loop should, and SDL2_mixer loads it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string SoundPath(const std::string& name) {
    const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
    return std::string(root ? root : ".") + "/res/" + name;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FrameWalk {
    bool whole = false;      // every byte belongs to a frame
    double seconds = 0;
    std::string fault;
};

// MPEG-1 Layer III bit rates (kbps) and sample rates; other versions are
// not what our encoder writes and count as a fault.
const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
const int kRate[4] = {44100, 48000, 32000, 0};

// Bytes of the frame whose 4-byte header is at h; 0 when the header is not
// an MPEG-1 Layer III one.
size_t FrameLength(const uint8_t* h) {
    if (h[0] != 0xff || (h[1] & 0xfe) != 0xfa) return 0;  // sync, MPEG-1, Layer III
    const int kbps = kKbps[h[2] >> 4];
    const int rate = kRate[(h[2] >> 2) & 3];
    if (kbps == 0 || rate == 0) return 0;
    return 144 * kbps * 1000 / rate + ((h[2] >> 1) & 1);
}

FrameWalk WalkFrames(const std::vector<uint8_t>& b) {
    FrameWalk w;
    size_t at = 0;
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    }
    while (at + 4 <= b.size()) {
        const size_t length = FrameLength(&b[at]);
        if (length == 0) {
            w.fault = "no frame header at byte " + std::to_string(at);
            return w;
        }
        if (at + length > b.size()) {
            w.fault = "frame cut short at byte " + std::to_string(at);
            return w;
        }
        w.seconds += 1152.0 / kRate[(b[at + 2] >> 2) & 3];
        at += length;
    }
    w.whole = at == b.size();
    if (!w.whole) w.fault = "stray bytes at the end";
    return w;
}

const char* const kTracks[] = {"sound/background.mp3", "sound/battlefield.mp3", "sound/begin.mp3",
                               "sound/rpg.mp3"};

TEST(MusicFiles, EachIsAWholeMp3StreamOfLoopLength) {
    size_t total = 0;
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        const auto bytes = ReadAll(SoundPath(name));
        ASSERT_FALSE(bytes.empty()) << "missing or empty";
        total += bytes.size();
        const FrameWalk w = WalkFrames(bytes);
        EXPECT_TRUE(w.whole) << w.fault;
        EXPECT_GE(w.seconds, 20.0);
        EXPECT_LE(w.seconds, 41.0);  // a loop of at most 40 s plus the encoder's padding frames
    }
    EXPECT_LT(total, 1500u * 1024u) << "the four tracks together should stay small";
}

TEST(MusicFiles, WalkRejectsBrokenStreams) {
    const auto good = ReadAll(SoundPath(kTracks[0]));
    ASSERT_TRUE(WalkFrames(good).whole);
    const size_t second_frame = FrameLength(&good[0]);
    ASSERT_LT(second_frame, good.size());

    auto cut = good;
    cut.resize(good.size() - 100);
    auto trailing = good;
    trailing.push_back(0x00);
    auto broken_header = good;
    broken_header[second_frame] = 0x00;
    const std::string text = "hello, this is not audio";

    struct Case { const char* what; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {"cut inside the last frame", cut},
        {"a stray byte after the last frame", trailing},
        {"the second frame's sync broken", broken_header},
        {"plain text", {text.begin(), text.end()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(WalkFrames(c.bytes).whole);
    }
}

TEST(MusicFiles, Sdl2MixerLoadsEachTrack) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no audio subsystem: " << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        SDL_Quit();
        GTEST_SKIP() << "no dummy audio device (the frame walk above still checks the files): "
                     << Mix_GetError();
    }
    for (const char* name : kTracks) {
        SCOPED_TRACE(name);
        Mix_Music* music = Mix_LoadMUS(SoundPath(name).c_str());
        EXPECT_NE(music, nullptr) << Mix_GetError();
        if (music) {
            EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
            Mix_FreeMusic(music);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

}  // namespace
