#pragma once
#include "platform/window.h"

namespace drift {

/// Where the 480 x 320 content area lands in a window: a rectangle in whole window pixels that
/// keeps the content's proportions and fits the window whole, centred across, with a band at least
/// bannerBand content units high always left free below it for the banner advert, so that the
/// banner never covers a button or the arena in any window shape. It is centred from top to bottom
/// too where the window is tall enough for that. What lies outside it are the black bands.
struct Letterbox : ContentPlacement {
    /// Size of the content area in content units.
    static constexpr float contentWidth = 480;
    static constexpr float contentHeight = 320;
    /// Height of the band kept free below the content area, in content units: the banner's own.
    static constexpr float bannerBand = 25;
};

/// The default window: taller than 3:2, so the letterbox leaves a band below the content area
/// where the banner advert sits.
constexpr int defaultWindowWidth = 960;
constexpr int defaultWindowHeight = 740;

/// The window's options for the letterboxed content area: the default size, at least half the
/// content's size, the content placed by letterboxFor. Pacing, icon and fullscreen are the
/// caller's.
WindowOptions letterboxedWindow();

/// A point in content units (x right, y down, origin at the content area's top-left corner).
struct ContentPoint {
    float x = 0, y = 0;
};

/// The letterbox for a window of the given size in pixels: the content area with the banner's band
/// below it, scaled to fit. Sizes below one pixel count as one, so a minimised window still gives a
/// usable (tiny) letterbox and no division by zero.
Letterbox letterboxFor(int windowWidth, int windowHeight);

/// Height of the visible screen in content units: the window's height over the letterbox scale.
/// It exceeds 320 when the window is taller than 3:2.
float visibleHeightOf(const Letterbox& box, int windowHeight);

/// Height of the visible screen in content units for a window of the given size in pixels,
/// with the 480 x 320 content area letterboxed into it.
float visibleHeightFor(int windowWidth, int windowHeight);

/// Maps a point in window pixels into content units. Points in the bands map outside
/// 0..480 x 0..320; they are still valid points.
ContentPoint windowToContent(const Letterbox& box, float windowX, float windowY);

/// Maps a finger position, normalised to the window (0..1 on each axis), into content units.
ContentPoint fingerToContent(const Letterbox& box, int windowWidth, int windowHeight, float fingerX, float fingerY);

}  // namespace drift
