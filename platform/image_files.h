#pragma once
#include <string>

#include "platform/result.h"

struct SDL_Surface;

namespace drift {

/// Reads a picture file (PNG, or any format SDL_image decodes) into a new surface, which the
/// caller frees; null when it cannot be read, with the reason in error.
SDL_Surface* readImageFile(const std::string& path, std::string& error);

/// Writes the surface to file as a PNG; the failure names the file and says why.
Status writePngFile(SDL_Surface* surface, const std::string& file);

}  // namespace drift
