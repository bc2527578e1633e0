#pragma once

namespace drift {

/// Turns the signals that ask a program to end (SIGINT, SIGTERM, SIGHUP from a closing terminal,
/// SIGQUIT) into a request the program takes at its next step, so that it ends as after its own
/// quit: saves drained, files and trace whole. Only a signal that still does its default is
/// caught: one that is ignored (nohup) stays ignored, and one that a library already handles (SDL
/// turns SIGINT and SIGTERM into a quit event of the window) stays with it.
void catchQuitSignals();

/// The signal that asked the program to end, or 0 while none has.
int quitSignal();

}  // namespace drift
