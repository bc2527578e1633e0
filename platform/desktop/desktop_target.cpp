/*
 * Runs the game's frames in a blocking loop on the calling thread and gives fixed desktop answers
 * to the platform's questions.
 */
#include "platform/frame_loop.h"
#include "platform/persistent_storage.h"
#include "platform/threads.h"
#include "platform/window.h"

namespace drift {

void runFrameLoop(GameWindow* window, std::function<bool()> frame, std::function<void()> wait,
                  std::function<void()> finished, std::function<uint64_t(uint64_t)>) {
    // Without a window wait is never called, so frames run back to back; the frame that returns
    // false goes straight to finished.
    while (frame())
        if (window) wait();
    finished();
}

bool programCanQuit() {
    return true;
}

// Empty because Documents::storeAll makes its own fsync calls on files and directory before store
// gets here.
void persistDocuments(const std::string&) {}

bool threadsAvailable() {
    return true;
}

bool asksGlDriverName() {
    return true;
}

bool everyFingerIsATouch() {
    return false;
}

}  // namespace drift
