/*
 * Passes loading and playback on to the backend and emits trace events for playback and the
 * whole-mix operations. Loading joins the asset directory to the file name, while the handle keeps
 * the bare name, which is what the trace shows.
 */
#include "runtime/audio.h"

#include "runtime/trace.h"

namespace drift {

Audio::Audio(std::unique_ptr<AudioBackend> backend, std::string assetDir, Trace* trace)
    : backend_(std::move(backend)), assetDir_(std::move(assetDir)), trace_(trace) {}

Audio::Handle Audio::loadSound(const std::string& file) {
    return Handle{backend_->loadSound(assetDir_ + "/" + file), false, file};
}

Audio::Handle Audio::loadStream(const std::string& file) {
    return Handle{backend_->loadStream(assetDir_ + "/" + file), true, file};
}

void Audio::play(const Handle& handle, const std::string& name) {
    // Traced before the id check, so a handle with a negative id, such as a default one, still
    // leaves its event although nothing is played.
    if (trace_) trace_->emit("sound", {{"name", name}, {"file", handle.file}});
    if (handle.id < 0) return;
    if (handle.stream) backend_->playStream(handle.id);
    else backend_->playSound(handle.id);
}

void Audio::stopAll() {
    backend_->stopAll();
    if (trace_) trace_->emit("audio", {{"op", "stopAll"}});
}

bool Audio::rewindAll() {
    const bool ok = backend_->rewindAll();
    if (trace_) trace_->emit("audio", {{"op", "rewindAll"}, {"result", ok}});
    return ok;
}

void Audio::resumeAll() {
    backend_->resumeAll();
    if (trace_) trace_->emit("audio", {{"op", "resumeAll"}});
}

}  // namespace drift
