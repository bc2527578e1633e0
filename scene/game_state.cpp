/*
 * Stores the process-wide flags and, when a trace was given, records every set as a "flag" event,
 * even if the value is unchanged.
 */
#include "scene/game_state.h"

#include "runtime/trace.h"

namespace drift {

void GameState::setAudioPlaying(bool on) {
    // Setting false still fills the optional, so isAudioPlaying() tells "off" from "never set"
    // while soundOn() does not.
    isAudioPlaying_ = on;
    if (trace_) trace_->emit("flag", {{"name", "isAudioPlaying"}, {"value", on}});
}

void GameState::setMostrarInterstitial(const std::string& value) {
    mostrarInterstitial_ = value;
    if (trace_) trace_->emit("flag", {{"name", "mostrarInterstitial"}, {"value", value}});
}

void GameState::setAudioRewind(bool value) {
    audioRewind_ = value;
    if (trace_) trace_->emit("flag", {{"name", "audioRewind"}, {"value", value}});
}

void GameState::setMyCollision(const std::string& name) {
    myCollision_ = name;
    if (trace_) trace_->emit("flag", {{"name", "myCollision"}, {"value", name}});
}

}  // namespace drift
