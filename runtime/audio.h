#pragma once
#include <memory>
#include <string>

#include "platform/audio_backend.h"

namespace drift {

class Trace;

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
