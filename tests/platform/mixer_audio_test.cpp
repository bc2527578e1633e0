#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/window.h"
#include "tests/platform/picture_helpers.h"

namespace drift {
namespace {

// A short mono 16-bit PCM tone as a WAV file.
void writeToneWav(const std::string& path, uint32_t tenthsOfASecond = 1) {
    const uint32_t rate = 22050, samples = rate / 10 * tenthsOfASecond;
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

// SDL_mixer on SDL's dummy audio driver: it mixes into no sound card.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Never the real sound card, even when the environment names no driver.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        Result<std::unique_ptr<AudioBackend>> made = makeMixerAudio();
        ASSERT_TRUE(made) << made.error();
        audio = std::move(*made);
        dir = testing::freshDir("sounds");
        writeToneWav(dir + "/tone.wav");
        writeToneWav(dir + "/long.wav", 100);
        std::ofstream(dir + "/damaged.ogg", std::ios::binary) << "OggS but nothing after it";
    }

    std::unique_ptr<AudioBackend> audio;
    std::string dir;
};

TEST_F(MixerAudio, GameSoundFilesDecodeInEachFormat) {
    // The game's own sounds: mp3 and ogg short sounds, wav short sounds, and mp3 and wav streams.
    const std::string audioDir = std::string(DRIFTBLOCK_SOURCE_DIR) + "/assets/Audio/";
    for (const char* file : {"jump.mp3", "move.ogg", "explosion.wav", "finishLine.wav"}) {
        ASSERT_TRUE(std::filesystem::exists(audioDir + file)) << "missing asset " << audioDir + file;
        EXPECT_GE(audio->loadSound(audioDir + file), 0) << file;
    }
    for (const char* file : {"backgroundMusic.mp3", "backgroundMusic.wav"}) {
        ASSERT_TRUE(std::filesystem::exists(audioDir + file)) << "missing asset " << audioDir + file;
        EXPECT_GE(audio->loadStream(audioDir + file), 0) << file;
    }
}

TEST_F(MixerAudio, SoundsAndStreamsLoadPlayAndStop) {
    const int sound = audio->loadSound(dir + "/tone.wav");
    const int stream = audio->loadStream(dir + "/tone.wav");
    ASSERT_GE(sound, 0);
    ASSERT_GE(stream, 0);
    audio->playSound(sound);
    audio->playSound(sound);  // the same sound twice at once, on two channels
    audio->playStream(stream);
    audio->stopAll();
    EXPECT_TRUE(audio->rewindAll());
    audio->resumeAll();
    audio->playStream(stream);  // plays again after a stop
    audio->stopAll();
}

TEST_F(MixerAudio, SuspendingHoldsWhatPlaysAndResumingLetsOnlyThatGoOn) {
    const int sound = audio->loadSound(dir + "/long.wav");
    const int stream = audio->loadStream(dir + "/long.wav");
    ASSERT_GE(sound, 0);
    ASSERT_GE(stream, 0);
    audio->playSound(sound);
    audio->playSound(sound);
    audio->playStream(stream);
    ASSERT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio->suspend();
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio->resume();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 2);

    // Nothing playing: a suspension has nothing to hold, and resuming starts nothing.
    audio->stopAll();
    audio->suspend();
    audio->resume();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MixerAudio, MixesInFloatingPointAtAShortBuffer) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    EXPECT_EQ(format, AUDIO_F32SYS) << "so that sounds adding up past full scale are not cut off in the mix";
}

TEST_F(MixerAudio, LoadingAFileAgainGivesTheSameHandle) {
    // Scenes load their sounds on every visit; the file is decoded once.
    const int first = audio->loadSound(dir + "/tone.wav");
    EXPECT_EQ(audio->loadSound(dir + "/tone.wav"), first);
    const int stream = audio->loadStream(dir + "/tone.wav");
    EXPECT_EQ(audio->loadStream(dir + "/tone.wav"), stream);
}

TEST_F(MixerAudio, MissingOrDamagedFilesGiveNoHandle) {
    EXPECT_EQ(audio->loadSound(dir + "/absent.wav"), -1);
    EXPECT_EQ(audio->loadStream(dir + "/absent.mp3"), -1);
    EXPECT_EQ(audio->loadSound(dir + "/damaged.ogg"), -1);
    EXPECT_EQ(audio->loadStream(dir + "/damaged.ogg"), -1);
}

TEST_F(MixerAudio, PlayingAnInvalidHandleIsHarmless) {
    audio->playSound(-1);
    audio->playSound(12345);
    audio->playStream(-1);
    audio->playStream(12345);
    EXPECT_TRUE(audio->rewindAll());
}

// Through SDL's disk audio driver, which writes what the mixer makes into a file: five loud
// sounds at once and the music under them stay under full scale.
TEST(MixerAudioOnDisk, ManySoundsAtOnceNeverClip) {
    const std::string dir = testing::freshDir("disk");
    const std::string output = dir + "/mix.raw";
    writeToneWav(dir + "/tone.wav", 10);  // 8000 of 32768: about a quarter of full scale
    {
        // A tone at nearly full scale, as the game's own sounds are.
        const uint32_t rate = 22050, samples = rate;
        std::vector<int16_t> pcm(samples);
        for (uint32_t i = 0; i < samples; ++i)
            pcm[i] = static_cast<int16_t>(31000 * std::sin(2 * 3.14159265 * 440 * i / rate));
        std::ofstream out(dir + "/loud.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + samples * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(samples * 2);
        out.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
    }
    // Over the test run's own SDL_AUDIODRIVER=dummy, which a plain hint would not beat.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        Result<std::unique_ptr<AudioBackend>> made = makeMixerAudio();
        ASSERT_TRUE(made) << made.error();
        std::unique_ptr<AudioBackend> audio = std::move(*made);
        const int loud = audio->loadSound(dir + "/loud.wav");
        const int music = audio->loadStream(dir + "/loud.wav");
        ASSERT_GE(loud, 0);
        ASSERT_GE(music, 0);
        audio->playStream(music);
        for (int i = 0; i < 5; ++i) audio->playSound(loud);
        // The disk driver writes at the pace of a sound card: let it write a fifth of a second, and
        // on a busy machine wait longer rather than judge a short file.
        const std::uintmax_t fifthOfASecond = 44100 / 5 * 2 * sizeof(float);
        for (int waited = 0; waited < 10000; waited += 20) {
            std::error_code ec;
            if (std::filesystem::file_size(output, ec) >= fifthOfASecond && !ec) break;
            SDL_Delay(20);
        }
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(output, std::ios::binary);
    std::vector<float> samples;
    float value = 0;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value)) samples.push_back(value);
    ASSERT_GT(samples.size(), 44100u / 10) << "at least a tenth of a second was written";
    float peak = 0;
    size_t clipped = 0;
    for (float v : samples) {
        peak = std::max(peak, std::fabs(v));
        if (std::fabs(v) >= 1.0f) ++clipped;
    }
    EXPECT_EQ(clipped, 0u);
    EXPECT_GT(peak, 0.9f) << "loud, but kept under full scale";
}

}  // namespace
}  // namespace drift
