#include "platform/destroyed_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

namespace drift {

namespace {
std::atomic<bool> destroyed{false};

#if defined(SDL_VIDEO_DRIVER_X11)
std::atomic<unsigned long> watchedWindow{0};
XErrorHandler previousHandler = nullptr;

// Runs inside Xlib when a request fails. Errors about the watched window mark it as gone; once it
// is gone every error is one of the requests still made on it (drawing, closing), and is dropped.
int onXError(Display* display, XErrorEvent* error) {
    if (destroyed || (watchedWindow != 0 && error->resourceid == watchedWindow)) {
        destroyed = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}
#endif
}  // namespace

void watchForDestruction(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The library SDL loaded for itself; the game does not link it.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"))) {
        watchedWindow = info.info.x11.window;
        const XErrorHandler previous = set(onXError);
        if (previous != onXError) previousHandler = previous;
    }
    dlclose(x11);  // drops only the reference taken here
#else
    (void)window;
#endif
}

bool destroyedFromOutside() {
    return destroyed;
}

}  // namespace drift
