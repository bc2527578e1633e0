// The search program plays headless games only: it has no window, no sound device and takes no
// screenshots, so the code that drives them (and the libraries behind it) stays out of it.
#include "platform/audio.h"
#include "platform/window.h"

namespace drift {

std::unique_ptr<GameWindow> GameWindow::open(const std::string&, const std::string&, const Fonts&, std::string& error,
                                             const WindowOptions&) {
    error = "the autoplayer's search program has no window";
    return nullptr;
}

std::unique_ptr<AudioBackend> makeMixerAudio(std::string& error) {
    error = "the autoplayer's search program has no sound device";
    return nullptr;
}

void releaseSdlThreadState() {}

bool saveScreenshot(const FrameContent&, const std::string&, const Fonts&, const std::string&, std::string& error) {
    error = "the autoplayer's search program takes no screenshots";
    return false;
}

}  // namespace drift
