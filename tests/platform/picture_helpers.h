/*
 * Fills a surface with one colour and saves it through SDL_image, and reads a saved picture back
 * as 32-bit RGBA so that a pixel can be fetched with byte arithmetic. A test calls Picture::load,
 * checks valid(), then hands the result of at() to near(), whose tolerance absorbs small rounding.
 * The stream operator lets a failed expectation print the colour.
 */
#pragma once
// Pictures for the drawing tests: solid-colour PNG files to draw, and pixel reads of what was drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/test_files.h"

namespace drift::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// Writes a width x height PNG of one opaque colour.
inline void writeSolidPng(const std::string& path, int width, int height, Rgb colour) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, static_cast<Uint8>(colour.r), static_cast<Uint8>(colour.g),
                             static_cast<Uint8>(colour.b), 255));
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

/// A picture read back as RGBA32, freed with the object.
class Picture {
public:
    // Takes ownership of the surface and frees it once converted. A null surface, as from a failed
    // load, leaves the picture invalid with size 0 x 0.
    explicit Picture(SDL_Surface* surface) {
        if (surface) {
            surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(surface);
        }
    }
    static Picture load(const std::string& path) { return Picture(IMG_Load(path.c_str())); }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The source is emptied so that the surface is freed once.
    Picture(Picture&& other) noexcept : surface_(other.surface_) { other.surface_ = nullptr; }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // Needs a valid picture and a point inside it. Rows lie pitch bytes apart, which may be more
    // than 4 * width: at(2, 1) starts at byte pitch + 8.
    Rgb at(int x, int y) const {
        const auto* row =
            static_cast<const uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
        const uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
        return Rgb{p[0], p[1], p[2]};
    }
    /// The brightest channel anywhere in the rectangle.
    int brightestIn(int left, int top, int right, int bottom) const {
        // right and bottom are exclusive; an empty rectangle gives 0.
        int best = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const Rgb c = at(x, y);
                best = std::max({best, c.r, c.g, c.b});
            }
        return best;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// The tolerance is inclusive and applies to each channel alone: 3 off passes, 4 off fails.
inline bool near(const Rgb& a, const Rgb& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace drift::testing
