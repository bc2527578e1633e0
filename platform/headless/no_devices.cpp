// The headless build: a program that plays without a window, a sound device or screenshots takes
// these in place of the SDL window, the mixer and the renderer, so that code (and the libraries
// behind it) stays out of it. Each says plainly that the device is not there.
#include "platform/audio_backend.h"
#include "platform/window.h"

namespace drift {

Result<std::unique_ptr<GameWindow>> GameWindow::open(const std::string&, const std::string&, const Fonts&,
                                                     const WindowOptions&) {
    return Result<std::unique_ptr<GameWindow>>::failure("this program is built without a window");
}

Result<std::unique_ptr<AudioBackend>> makeMixerAudio() {
    return Result<std::unique_ptr<AudioBackend>>::failure("this program is built without a sound device");
}

void releaseSdlThreadState() {}

Status saveScreenshot(const FrameContent&, const std::string&, const Fonts&, const std::string&) {
    return Status::failure("this program is built without a renderer and takes no screenshots");
}

}  // namespace drift
