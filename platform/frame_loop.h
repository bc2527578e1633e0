#pragma once
#include <cstdint>
#include <functional>

namespace drift {

class GameWindow;

/// Runs the game's frames: calls frame once a frame for as long as it returns true, then finished
/// once. Without a window the frames run as fast as they can. With one they are paced, and the
/// build chooses how: on the desktop a loop that calls wait between two frames (which sleeps until
/// the next one is due), in a browser the page's own frame callback, which runs a frame whenever
/// nextDue (given the page's clock in nanoseconds) says one is due; there wait is never called and
/// this returns at once to the browser, the calls going on from there (so whatever the four use
/// must outlive the caller).
void runFrameLoop(GameWindow* window, std::function<bool()> frame, std::function<void()> wait,
                  std::function<void()> finished, std::function<uint64_t(uint64_t nowNs)> nextDue);

/// Whether the program may end by itself, as the menu's back button ends it on the desktop. A page
/// in a browser has no such end: the player closes its tab.
bool programCanQuit();

}  // namespace drift
