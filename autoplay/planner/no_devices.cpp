// The search program plays headless games only: it has no window, no sound device and takes no
// screenshots, so the code that drives them (and the libraries behind it) stays out of it.
#include "platform/audio_backend.h"
#include "platform/window.h"

namespace drift {

Result<std::unique_ptr<GameWindow>> GameWindow::open(const std::string&, const std::string&, const Fonts&,
                                                     const WindowOptions&) {
    return Result<std::unique_ptr<GameWindow>>::failure("the autoplayer's search program has no window");
}

Result<std::unique_ptr<AudioBackend>> makeMixerAudio() {
    return Result<std::unique_ptr<AudioBackend>>::failure("the autoplayer's search program has no sound device");
}

void releaseSdlThreadState() {}

Status saveScreenshot(const FrameContent&, const std::string&, const Fonts&, const std::string&) {
    return Status::failure("the autoplayer's search program takes no screenshots");
}

}  // namespace drift
