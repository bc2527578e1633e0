/*
 * Carries a result from leaving one scene to showing the next: the rewind outcome stored in
 * audioRewind decides whether the next start resumes or plays.
 */
#include "scene/scene_audio.h"

#include "scene/context.h"
#include "scene/game_state.h"

namespace drift {

void startSceneSound(Context& ctx, const Audio::Handle& sound, const std::string& name) {
    if (!ctx.state.soundOn()) return;
    // An unset flag counts as false, so the sound is played.
    if (ctx.state.audioRewind().value_or(false)) ctx.audio.resumeAll();
    else ctx.audio.play(sound, name);
}

void silenceOnLeaving(Context& ctx) {
    ctx.audio.stopAll();
    ctx.audio.rewindAll();
    const bool rewound = ctx.audio.rewindAll();
    ctx.state.setAudioRewind(rewound);
}

}  // namespace drift
