/*
 * Opens the font lazily, once per size, and keeps each handle in fonts_ for measuring and
 * rendering to share; open must come first, since it starts SDL_ttf and sets the path that font
 * reads.
 */
#include "platform/fonts.h"

#include <SDL_ttf.h>

namespace drift {

// Fonts close before TTF_Quit, because TTF_CloseFont needs the library still running.
Fonts::~Fonts() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

Status Fonts::open(const std::string& path) {
    if (!ttfStarted_) {
        if (TTF_Init() != 0) return Status::failure(TTF_GetError());
        ttfStarted_ = true;
    }
    path_ = path;
    // Opening one size here proves the file usable; size 19 opens at 38.
    if (!font(19)) return Status::failure("cannot open font " + path + ": " + TTF_GetError());
    return {};
}

_TTF_Font* Fonts::font(int size) const {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size * static_cast<int>(pixelsPerUnit));
    fonts_[size] = font;
    return font;
}

void Fonts::measure(const std::string& text, int fontSize, float& width, float& height) const {
    width = height = 0;
    TTF_Font* f = font(fontSize);
    if (!f || text.empty()) return;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) {
        // Dividing by the float keeps halves: 25 pixels become 12.5 units.
        width = w / pixelsPerUnit;
        height = h / pixelsPerUnit;
    }
}

SDL_Surface* Fonts::render(const std::string& text, int fontSize, uint8_t red, uint8_t green, uint8_t blue) const {
    TTF_Font* f = font(fontSize);
    if (!f || text.empty()) return nullptr;
    return TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{red, green, blue, 255});
}

}  // namespace drift
