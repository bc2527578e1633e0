#include <dlfcn.h>

#include "platform/audio_backend.h"

namespace drift {

namespace {

// libasound reports a missing sound card on stderr, line after line, as SDL tries it. The game says
// itself, once, that it plays silent; ALSA's own report is kept quiet. The library is SDL's own
// (it loads it the same way), so the quiet handler holds for SDL's use of it.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietSoundLibraries() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;  // no ALSA at all: nothing to quieten
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsaError);
    // Kept loaded: SDL holds the same library, and the handler lives in it.
}

}  // namespace drift
