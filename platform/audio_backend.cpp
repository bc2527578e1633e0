/*
 * Supplies a backend that does nothing and one that opens a real backend on another thread and
 * forwards to it. In the latter every operation goes through ready(), which polls for the opened
 * backend and, on finding it, first makes the loads requested so far. Until then loads are
 * remembered, while plays, stops and suspensions are dropped. Nothing here locks, so the methods
 * belong on one thread.
 */
#include "platform/audio_backend.h"

#include <chrono>
#include <future>
#include <vector>

namespace drift {

namespace {
class SilentAudio : public AudioBackend {
public:
    // 0 rather than -1, which would mean that the file could not be loaded.
    int loadSound(const std::string&) override { return 0; }
    int loadStream(const std::string&) override { return 0; }
    void playSound(int) override {}
    void playStream(int) override {}
    void stopAll() override {}
    bool rewindAll() override { return true; }
    void resumeAll() override {}
};
// Handles are its own, one per load, so that a load made before the device was open still plays
// once it is.
class OpeningAudio : public AudioBackend {
public:
    // The async policy starts the thread at once; the default one may put open() off until
    // somebody waits for it.
    explicit OpeningAudio(std::function<std::unique_ptr<AudioBackend>()> open)
        : opening_(std::async(std::launch::async, std::move(open))) {}
    ~OpeningAudio() override {
        // An opening under way cannot be cancelled, so destruction waits for it. Once ready() has
        // taken the result the future is no longer valid and there is nothing to wait for.
        if (opening_.valid()) opening_.wait();
    }

    int loadSound(const std::string& path) override { return load(path, false); }
    int loadStream(const std::string& path) override { return load(path, true); }
    void playSound(int handle) override { play(handle); }
    void playStream(int handle) override { play(handle); }
    void stopAll() override {
        if (AudioBackend* backend = ready()) backend->stopAll();
    }
    bool rewindAll() override {
        AudioBackend* backend = ready();
        return backend ? backend->rewindAll() : true;
    }
    void resumeAll() override {
        if (AudioBackend* backend = ready()) backend->resumeAll();
    }
    void suspend() override {
        if (AudioBackend* backend = ready()) backend->suspend();
    }
    void resume() override {
        if (AudioBackend* backend = ready()) backend->resume();
    }
    bool audible() override {
        AudioBackend* backend = ready();
        return backend && backend->audible();
    }
    void rest() override {
        if (AudioBackend* backend = ready()) backend->rest();
    }

private:
    struct Load {
        std::string path;
        bool stream = false;
        int handle = -1;  ///< the real backend's, once loaded there
    };

    // The real backend once it is open; null before and when it could not open.
    AudioBackend* ready() {
        // A wait of zero seconds only polls. get() empties the future, so this branch is entered
        // once at most, and later calls go straight to real_.
        if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            real_ = opening_.get();
            if (real_)
                for (Load& load : loads_) load.handle = loadInto(*real_, load);
        }
        return real_.get();
    }
    static int loadInto(AudioBackend& backend, const Load& load) {
        return load.stream ? backend.loadStream(load.path) : backend.loadSound(load.path);
    }
    int load(const std::string& path, bool stream) {
        loads_.push_back(Load{path, stream, -1});
        if (AudioBackend* backend = ready()) loads_.back().handle = loadInto(*backend, loads_.back());
        // The index is the handle: the third load gives 2, whatever number the real backend uses
        // for it.
        return static_cast<int>(loads_.size() - 1);
    }
    void play(int handle) {
        AudioBackend* backend = ready();
        if (!backend || handle < 0 || static_cast<size_t>(handle) >= loads_.size()) return;
        const Load& load = loads_[static_cast<size_t>(handle)];
        // The real backend could not load this file, so playing it does nothing.
        if (load.handle < 0) return;
        if (load.stream) backend->playStream(load.handle);
        else backend->playSound(load.handle);
    }

    std::future<std::unique_ptr<AudioBackend>> opening_;
    std::unique_ptr<AudioBackend> real_;
    // Only ever grows, because the handles given out are indices into it.
    std::vector<Load> loads_;
};
}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudio() {
    return std::make_unique<SilentAudio>();
}

std::unique_ptr<AudioBackend> makeOpeningAudio(std::function<std::unique_ptr<AudioBackend>()> open) {
    return std::make_unique<OpeningAudio>(std::move(open));
}

}  // namespace drift
