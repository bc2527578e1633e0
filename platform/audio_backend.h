#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/result.h"

namespace drift {

/// What actually makes sound: SDL_mixer in a window, nothing in a headless run.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Loads a file under assets/; returns a backend handle, or -1 when it cannot be loaded.
    virtual int loadSound(const std::string& path) = 0;
    virtual int loadStream(const std::string& path) = 0;
    virtual void playSound(int handle) = 0;
    virtual void playStream(int handle) = 0;
    virtual void stopAll() = 0;
    /// Rewinds every sound and stream to its start; true when it succeeded.
    virtual bool rewindAll() = 0;
    virtual void resumeAll() = 0;
    /// Holds every sound and stream where it is, for a suspended game; resume() goes on from
    /// there. Apart from the game's own stop, rewind and resume: a sound the game paused stays
    /// paused through a suspension.
    virtual void suspend() {}
    virtual void resume() {}
    /// True while a sound or stream is heard (playing and not paused).
    virtual bool audible() { return false; }
    /// Lets the sound device stop asking for samples while nothing is heard; the next sound or
    /// stream played, or anything resumed, wakes it.
    virtual void rest() {}
};

/// A backend that plays nothing and whose every operation succeeds.
std::unique_ptr<AudioBackend> makeSilentAudio();

/// A backend that opens the real one (open() runs on a thread of its own), so that start-up never
/// waits for the sound device: opening one can take a tenth of a second, more on a machine without
/// a sound card. Until it is open nothing sounds and every rewind succeeds; sounds loaded meanwhile
/// are loaded into it once it is. When open() gives null the game plays on silently.
std::unique_ptr<AudioBackend> makeOpeningAudio(std::function<std::unique_ptr<AudioBackend>()> open);

/// Makes the SDL_mixer audio backend; the failure says why no audio device opens.
Result<std::unique_ptr<AudioBackend>> makeMixerAudio();
/// Frees what SDL keeps for the calling thread (its error text, for one). Call it last on a thread
/// that SDL did not start and that used SDL, such as one that opened the audio device; SDL frees
/// this only for threads of its own, and never on the main thread, whose state SDL still needs.
void releaseSdlThreadState();

/// Keeps the system's sound libraries from reporting on stderr what the game reports itself (a
/// missing sound card, once). On the desktop that is ALSA; a browser has nothing to quieten.
void quietSoundLibraries();

}  // namespace drift
