#pragma once
#include <string>

#include "runtime/audio.h"

namespace drift {

struct Context;

/// Once a level or celebration is shown: with sound on, resume all paused audio when the last
/// rewind on leaving such a scene succeeded, and otherwise play the scene's music or applause once
/// from its start. Since nothing pauses audio, a successful rewind means silence from then on.
void startSceneSound(Context& ctx, const Audio::Handle& sound, const std::string& name);

/// On leaving a level or celebration: stop all audio, rewind it twice and keep what the second
/// rewind reported in `audioRewind`. Done whether or not sound is on.
void silenceOnLeaving(Context& ctx);

}  // namespace drift
