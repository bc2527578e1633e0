#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/result.h"

struct _TTF_Font;
struct SDL_Surface;

namespace drift {

/// The system's bold font, found where its package puts it or else through fontconfig (in a
/// browser: the font file shipped with the page) and opened with SDL_ttf at each size the game
/// uses. Also measures texts, in content units (one point of font size is one content unit).
/// The font is not shipped with the game: on Debian it is DejaVu Sans Bold (fonts-dejavu-core),
/// which comes under its own licence (Bitstream Vera, with DejaVu's changes in the public domain).
class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    /// Finds the system's bold sans font; nothing when there is none. The build chooses how.
    static std::optional<std::string> findBoldFont();
    /// Opens the font file; the failure says why it cannot be used.
    Status open(const std::string& path);
    const std::string& path() const { return path_; }

    /// Pixels of a rendered text per content unit: fonts are opened at twice their size, so text
    /// stays sharp at the window's usual scale of 2.
    static constexpr float pixelsPerUnit = 2;

    /// The size a text takes in the font at fontSize, in content units; 0 x 0 when it cannot be
    /// measured.
    void measure(const std::string& text, int fontSize, float& width, float& height) const;
    /// The text drawn in the font at fontSize, in the colour (0 to 255 each), on a transparent
    /// ground, pixelsPerUnit pixels to a content unit: a new surface that the caller frees; null
    /// when the font or the text cannot be drawn.
    SDL_Surface* render(const std::string& text, int fontSize, uint8_t red, uint8_t green, uint8_t blue) const;

private:
    /// The font at a size, opened on first use; null when it cannot be opened.
    _TTF_Font* font(int size) const;

    std::string path_;
    mutable std::map<int, _TTF_Font*> fonts_;
    bool ttfStarted_ = false;
};

}  // namespace drift
