#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/result.h"
#include "platform/peak_limiter.h"
#include "platform/audio_backend.h"

namespace drift {

namespace {

constexpr int sampleRate = 44100;
constexpr int outputChannels = 2;
// A short sound is often the only answer to a press and must be heard at once: it waits at most
// one buffer (11.6 ms at 512 frames) for the mixer to start it, well inside 30 ms, where 1024
// frames gave up to 23 ms.
constexpr int chunkSamples = 512;
// Enough mixing channels that a burst of short sounds never has to wait for a free one.
constexpr int mixingChannels = 16;
// Headroom: each sound file peaks near full scale, and the music with two short sounds on top
// of it (as a game gives them several times a second) would pass it twice over. The music sits
// 6 dB down as the background it is, the short sounds 3 dB down; the limiter catches the rare
// peaks that still stack up.
constexpr int musicVolume = MIX_MAX_VOLUME / 2;
constexpr int soundVolume = MIX_MAX_VOLUME * 7 / 10;

/// Short sounds are Mix_Chunks on whichever mixing channel is free; streams are Mix_Music,
/// of which SDL_mixer plays one at a time. Everything plays once.
class MixerAudio : public AudioBackend {
public:
    ~MixerAudio() override {
        if (opened_) {
            Mix_SetPostMix(nullptr, nullptr);
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
            for (Mix_Music* music : streams_) Mix_FreeMusic(music);
            Mix_CloseAudio();
        }
        if (mixStarted_) Mix_Quit();
        if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Status start() {
        quietSoundLibraries();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return Status::failure(std::string("cannot start SDL audio: ") + SDL_GetError());
        audioStarted_ = true;
        // The game's sounds come as mp3 and ogg as well as wav (wav needs no decoder library).
        const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
        const int got = Mix_Init(wanted);
        mixStarted_ = got != 0;
        if ((got & wanted) != wanted)
            return Status::failure(std::string("SDL_mixer cannot decode ") +
                                   ((got & MIX_INIT_MP3)   ? "ogg"
                                    : (got & MIX_INIT_OGG) ? "mp3"
                                                           : "mp3 and ogg") +
                                   ": " + Mix_GetError());
        // Mixed in floating point, whatever the device takes (SDL converts after the mix): sounds
        // that add up past full scale are not cut off in the mix, and the limiter brings them back
        // under it before anything is converted.
        if (Mix_OpenAudioDevice(sampleRate, AUDIO_F32SYS, outputChannels, chunkSamples, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0)
            return Status::failure(std::string("cannot open an audio device: ") + Mix_GetError());
        opened_ = true;
        int frequency = sampleRate, channels = outputChannels;
        Uint16 format = AUDIO_F32SYS;
        Mix_QuerySpec(&frequency, &format, &channels);
        channels_ = channels;
        limiter_ = std::make_unique<PeakLimiter>(frequency);
        Mix_SetPostMix(&MixerAudio::limit, this);
        Mix_AllocateChannels(mixingChannels);
        Mix_VolumeMusic(musicVolume);
        device_ = mixerDevice();
        return {};
    }

    int loadSound(const std::string& path) override {
        auto known = soundHandles_.find(path);
        if (known != soundHandles_.end()) return known->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return -1;
        Mix_VolumeChunk(chunk, soundVolume);
        chunks_.push_back(chunk);
        return soundHandles_[path] = static_cast<int>(chunks_.size()) - 1;
    }

    int loadStream(const std::string& path) override {
        auto known = streamHandles_.find(path);
        if (known != streamHandles_.end()) return known->second;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) return -1;
        streams_.push_back(music);
        return streamHandles_[path] = static_cast<int>(streams_.size()) - 1;
    }

    void playSound(int handle) override {
        if (handle < 0 || handle >= static_cast<int>(chunks_.size())) return;
        wake();
        // With every channel busy the sound is dropped, as a phone drops one past its voices.
        Mix_PlayChannel(-1, chunks_[handle], 0);
    }

    void playStream(int handle) override {
        if (handle < 0 || handle >= static_cast<int>(streams_.size())) return;
        wake();
        Mix_PlayMusic(streams_[handle], 0);
    }

    void stopAll() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }

    bool rewindAll() override {
        // Short sounds always start from their beginning; only the stream has a position.
        Mix_RewindMusic();
        return true;
    }

    void resumeAll() override {
        wake();
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }

    void suspend() override {
        // Only what plays now is paused, and only that is let go again on resuming.
        suspendedChannels_.clear();
        for (int channel = 0; channel < mixingChannels; ++channel)
            if (Mix_Playing(channel) && !Mix_Paused(channel)) {
                Mix_Pause(channel);
                suspendedChannels_.push_back(channel);
            }
        musicSuspended_ = Mix_PlayingMusic() && !Mix_PausedMusic();
        if (musicSuspended_) Mix_PauseMusic();
    }

    void resume() override {
        wake();
        for (int channel : suspendedChannels_) Mix_Resume(channel);
        suspendedChannels_.clear();
        if (musicSuspended_) Mix_ResumeMusic();
        musicSuspended_ = false;
    }

    bool audible() override {
        for (int channel = 0; channel < mixingChannels; ++channel)
            if (Mix_Playing(channel) && !Mix_Paused(channel)) return true;
        return Mix_PlayingMusic() && !Mix_PausedMusic();
    }

    // A paused device no longer calls the mixer every buffer (11.6 ms) to mix silence.
    void rest() override {
        if (device_ == 0 || resting_ || audible()) return;
        SDL_PauseAudioDevice(device_, 1);
        resting_ = true;
    }

private:
    void wake() {
        if (!resting_) return;
        SDL_PauseAudioDevice(device_, 0);
        resting_ = false;
    }

    // SDL_mixer keeps the device it opened to itself. It is the one device open for output: SDL
    // numbers those from 2 (1 is the old single-device interface's), and it plays once opened.
    static SDL_AudioDeviceID mixerDevice() {
        for (SDL_AudioDeviceID id = 2; id < 18; ++id)
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
        return 0;
    }

    // Runs on SDL's audio thread after every mix, on the whole buffer.
    static void SDLCALL limit(void* self, Uint8* stream, int bytes) {
        auto* audio = static_cast<MixerAudio*>(self);
        const int frames = bytes / static_cast<int>(sizeof(float)) / audio->channels_;
        audio->limiter_->process(reinterpret_cast<float*>(stream), frames, audio->channels_);
    }

    int channels_ = outputChannels;
    std::unique_ptr<PeakLimiter> limiter_;
    bool audioStarted_ = false;
    bool mixStarted_ = false;
    bool opened_ = false;
    // Scenes load their sounds again on every visit: each file is decoded once and its handle
    // handed out again, so a long session does not pile up copies of the same sound. Handles
    // stay valid for the backend's life.
    std::vector<Mix_Chunk*> chunks_;
    std::vector<Mix_Music*> streams_;
    std::map<std::string, int> soundHandles_;
    std::map<std::string, int> streamHandles_;
    std::vector<int> suspendedChannels_;
    bool musicSuspended_ = false;
    SDL_AudioDeviceID device_ = 0;  ///< the mixer's device; 0 when it cannot be told
    bool resting_ = false;          ///< the device is paused while nothing is heard
};

}  // namespace

void releaseSdlThreadState() {
    SDL_TLSCleanup();
}

Result<std::unique_ptr<AudioBackend>> makeMixerAudio() {
    auto audio = std::make_unique<MixerAudio>();
    const Status started = audio->start();
    if (!started) return Result<std::unique_ptr<AudioBackend>>::failure(started.error());
    return std::unique_ptr<AudioBackend>(std::move(audio));
}

}  // namespace drift
