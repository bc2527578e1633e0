/*
 * Wraps SDL_image's load and save, and reads IMG_GetError right after a failed call, before
 * another one could replace the message; error stays untouched on success.
 */
#include "platform/image_files.h"

#include <SDL_image.h>

namespace drift {

SDL_Surface* readImageFile(const std::string& path, std::string& error) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) error = "cannot load image " + path + ": " + IMG_GetError();
    return surface;
}

Status writePngFile(SDL_Surface* surface, const std::string& file) {
    if (IMG_SavePNG(surface, file.c_str()) != 0) return Status::failure("cannot write " + file + ": " + IMG_GetError());
    return {};
}

}  // namespace drift
