#include "platform/user_paths.h"

#include <SDL.h>

namespace drift {

std::string defaultDataDir() {
    char* path = SDL_GetPrefPath("driftblock", "driftblock");
    if (!path) return "";
    std::string dir = path;
    SDL_free(path);
    return dir;
}

void hideStatusBar() {}

}  // namespace drift
