#include <emscripten.h>

#include <cstdint>
#include <utility>

#include "platform/frame_loop.h"
#include "platform/persistent_storage.h"
#include "platform/threads.h"
#include "platform/window.h"
#include "platform/audio_backend.h"

namespace drift {

namespace {

// The browser calls back once per display refresh (60 times a second or more); a game frame is
// due when the caller's schedule says, in nanoseconds of the page's clock. A callback that comes a
// little early still takes its frame, so a 60 Hz display gives one frame every second callback
// instead of now and then a third.
constexpr uint64_t earlyTicks = 4000000;

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<void()> finished;
    std::function<uint64_t(uint64_t)> nextDue;
    bool started = false;
    uint64_t due = 0;
};

uint64_t nowTicks() {
    return static_cast<uint64_t>(emscripten_get_now() * 1000000.0);
}

void browserFrame(void* arg) {
    BrowserLoop& loop = *static_cast<BrowserLoop*>(arg);
    const uint64_t now = nowTicks();
    if (loop.started && now + earlyTicks < loop.due) return;
    loop.started = true;
    if (!loop.frame()) {
        emscripten_cancel_main_loop();
        loop.finished();
        delete &loop;
        return;
    }
    loop.due = loop.nextDue ? loop.nextDue(now) : now;
}

}  // namespace

void runFrameLoop(GameWindow* window, std::function<bool()> frame, std::function<void()>,
                  std::function<void()> finished, std::function<uint64_t(uint64_t)> nextDue) {
    if (!window) {
        // Headless (under Node): nothing to wait for, so the plain loop, as on the desktop.
        while (frame()) {
        }
        finished();
        return;
    }
    auto* loop = new BrowserLoop{std::move(frame), std::move(finished), std::move(nextDue)};
    // 0 frames a second: the browser's own frame callback (requestAnimationFrame). The last
    // argument unwinds the caller's stack at once and leaves the rest to the browser.
    emscripten_set_main_loop_arg(browserFrame, loop, 0, 1);
}

bool programCanQuit() {
    return false;
}

void persistDocuments(const std::string& dir) {
    // The page copies the in-memory files into its persistent storage (IndexedDB); under Node the
    // files are on the disk already and there is no such hook.
    EM_ASM(
        {
            if (Module.driftblockPersist) Module.driftblockPersist(UTF8ToString($0));
        },
        dir.c_str());
}

bool threadsAvailable() {
    return false;
}

bool asksGlDriverName() {
    return false;
}

void quietSoundLibraries() {}

bool everyFingerIsATouch() {
    return true;
}

}  // namespace drift
