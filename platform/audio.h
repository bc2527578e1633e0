#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace drift {

class Trace;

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

/// The game's audio: short sounds and streams, each played once. Every call is traced, so a
/// headless run shows exactly what a window run would have played.
class Audio {
public:
    struct Handle {
        int id = -1;
        bool stream = false;
        std::string file;
    };

    Audio(std::unique_ptr<AudioBackend> backend, std::string assetDir, Trace* trace);

    Handle loadSound(const std::string& file);
    Handle loadStream(const std::string& file);
    /// Plays the sound or stream once from its start; name is the game's name for it.
    void play(const Handle& handle, const std::string& name);
    void stopAll();
    bool rewindAll();
    void resumeAll();
    /// Holds all audio while the game is suspended, and lets it go on afterwards. Not traced:
    /// only a window is ever suspended, and the game's own audio operations do not change.
    void suspend() { backend_->suspend(); }
    void resume() { backend_->resume(); }
    /// True while something is heard. Not traced, like rest(): neither changes what plays.
    bool audible() { return backend_->audible(); }
    /// Lets the sound device rest while nothing is heard (an idle screen).
    void rest() { backend_->rest(); }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::string assetDir_;
    Trace* trace_;
};

}  // namespace drift
