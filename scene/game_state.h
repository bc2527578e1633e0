#pragma once
#include <optional>
#include <string>

#include "runtime/audio.h"

namespace drift {

class Trace;

/// Everything that lives for the whole process and that every scene sees: the three flags, the
/// sound setting and the sound handles. (The statistics have an owner of their own, Statistics.)
class GameState {
public:
    explicit GameState(Trace* trace) : trace_(trace) {}

    /// Sound on (true) or off (false); unset at start, and unset counts as off.
    const std::optional<bool>& isAudioPlaying() const { return isAudioPlaying_; }
    bool soundOn() const { return isAudioPlaying_.value_or(false); }
    void setAudioPlaying(bool on);

    /// "si": show an interstitial at the menu's next advert event; "no": do not.
    const std::string& mostrarInterstitial() const { return mostrarInterstitial_; }
    void setMostrarInterstitial(const std::string& value);

    /// What the last rewind of all audio reported when a level or celebration was left.
    const std::optional<bool>& audioRewind() const { return audioRewind_; }
    void setAudioRewind(bool value);

    /// The name of the last recording trigger that was swallowed; never cleared.
    const std::optional<std::string>& myCollision() const { return myCollision_; }
    void setMyCollision(const std::string& name);

    std::optional<std::string> savedSound;  ///< the sound setting file's text as last read
    std::string savedSoundNumber;           ///< the value last written to it

    Audio::Handle jumpSound, moveSound, explosionSound, finishSound, backgroundMusic, crowdSound;

private:
    Trace* trace_;
    std::optional<bool> isAudioPlaying_;
    std::string mostrarInterstitial_;
    std::optional<bool> audioRewind_;
    std::optional<std::string> myCollision_;
};

}  // namespace drift
