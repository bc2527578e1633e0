#include "runtime/letterbox.h"

#include <algorithm>
#include <cmath>

namespace drift {

Letterbox letterboxFor(int windowWidth, int windowHeight) {
    const int w = std::max(windowWidth, 1);
    const int h = std::max(windowHeight, 1);
    Letterbox box;
    box.scale = std::min(w / Letterbox::contentWidth, h / (Letterbox::contentHeight + Letterbox::bannerBand));
    box.width = std::clamp(static_cast<int>(std::lround(Letterbox::contentWidth * box.scale)), 1, w);
    box.height = std::clamp(static_cast<int>(std::lround(Letterbox::contentHeight * box.scale)), 1, h);
    box.x = (w - box.width) / 2;
    // Centred where the band below is wide enough anyway; otherwise raised until it is. (Rounding
    // the content's height to whole pixels can leave the band one pixel short of its exact height.)
    const int band = static_cast<int>(std::lround(Letterbox::bannerBand * box.scale));
    box.y = std::max(std::min((h - box.height) / 2, h - box.height - band), 0);
    return box;
}

WindowOptions letterboxedWindow() {
    WindowOptions options;
    options.width = defaultWindowWidth;
    options.height = defaultWindowHeight;
    options.minimumWidth = static_cast<int>(Letterbox::contentWidth) / 2;
    options.minimumHeight = static_cast<int>(Letterbox::contentHeight) / 2;
    options.contentWidth = Letterbox::contentWidth;
    options.contentHeight = Letterbox::contentHeight;
    options.placeContent = [](int windowWidth, int windowHeight) -> ContentPlacement {
        return letterboxFor(windowWidth, windowHeight);
    };
    return options;
}

float visibleHeightOf(const Letterbox& box, int windowHeight) {
    return std::max(windowHeight, 1) / box.scale;
}

float visibleHeightFor(int windowWidth, int windowHeight) {
    return visibleHeightOf(letterboxFor(windowWidth, windowHeight), windowHeight);
}

ContentPoint windowToContent(const Letterbox& box, float windowX, float windowY) {
    // Measured against the rounded rectangle actually drawn, so a click on the content's last
    // pixel column maps to the content's right edge.
    ContentPoint p;
    p.x = (windowX - box.x) * Letterbox::contentWidth / box.width;
    p.y = (windowY - box.y) * Letterbox::contentHeight / box.height;
    return p;
}

ContentPoint fingerToContent(const Letterbox& box, int windowWidth, int windowHeight, float fingerX, float fingerY) {
    return windowToContent(box, fingerX * std::max(windowWidth, 1), fingerY * std::max(windowHeight, 1));
}

}  // namespace drift
