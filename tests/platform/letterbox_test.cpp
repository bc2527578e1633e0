#include "platform/letterbox.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/window.h"

namespace drift {
namespace {

struct WindowCase {
    int windowWidth, windowHeight;
    int x, y, width, height;
    float scale;
    float visibleHeight;
};

class LetterboxSizes : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LetterboxSizes, ViewportFitsWholeCentredAndKeepsProportions) {
    const WindowCase& c = GetParam();
    const Letterbox box = letterboxFor(c.windowWidth, c.windowHeight);
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(visibleHeightFor(c.windowWidth, c.windowHeight), c.visibleHeight);
}

TEST_P(LetterboxSizes, ViewportCornersMapToContentCorners) {
    const WindowCase& c = GetParam();
    const Letterbox box = letterboxFor(c.windowWidth, c.windowHeight);
    const ContentPoint topLeft = windowToContent(box, static_cast<float>(c.x), static_cast<float>(c.y));
    const ContentPoint bottomRight =
        windowToContent(box, static_cast<float>(c.x + c.width), static_cast<float>(c.y + c.height));
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    EXPECT_FLOAT_EQ(bottomRight.x, 480);
    EXPECT_FLOAT_EQ(bottomRight.y, 320);
}

TEST_P(LetterboxSizes, FingerAtWindowCentreIsContentCentre) {
    const WindowCase& c = GetParam();
    const Letterbox box = letterboxFor(c.windowWidth, c.windowHeight);
    const ContentPoint p = fingerToContent(box, c.windowWidth, c.windowHeight, 0.5f, 0.5f);
    EXPECT_NEAR(p.x, 240, 1.0);
    EXPECT_NEAR(p.y, 160, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxSizes,
                         ::testing::Values(WindowCase{960, 640, 0, 0, 960, 640, 2.0f, 320},
                                           WindowCase{960, 740, 0, 50, 960, 640, 2.0f, 370},
                                           WindowCase{1000, 500, 125, 0, 750, 500, 1.5625f, 320},
                                           WindowCase{480, 320, 0, 0, 480, 320, 1.0f, 320},
                                           WindowCase{300, 600, 0, 200, 300, 200, 0.625f, 960}));

struct PointCase {
    int windowWidth, windowHeight;
    float windowX, windowY;
    float contentX, contentY;
};

class LetterboxPoints : public ::testing::TestWithParam<PointCase> {};

TEST_P(LetterboxPoints, WindowPixelMapsIntoContentUnits) {
    const PointCase& c = GetParam();
    const ContentPoint p = windowToContent(letterboxFor(c.windowWidth, c.windowHeight), c.windowX, c.windowY);
    EXPECT_FLOAT_EQ(p.x, c.contentX);
    EXPECT_FLOAT_EQ(p.y, c.contentY);
}

TEST_P(LetterboxPoints, FingerMapsLikeTheSameWindowPixel) {
    const PointCase& c = GetParam();
    const ContentPoint p = fingerToContent(letterboxFor(c.windowWidth, c.windowHeight), c.windowWidth, c.windowHeight,
                                           c.windowX / c.windowWidth, c.windowY / c.windowHeight);
    EXPECT_NEAR(p.x, c.contentX, 1e-3);
    EXPECT_NEAR(p.y, c.contentY, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Points, LetterboxPoints,
                         ::testing::Values(
                             // Inside the content area.
                             PointCase{960, 740, 44, 530, 22, 240}, PointCase{960, 740, 916, 210, 458, 80},
                             PointCase{1000, 500, 500, 250, 240, 160}, PointCase{300, 600, 150, 300, 240, 160},
                             // In the bands: outside 0..480 x 0..320, delivered all the same.
                             PointCase{960, 740, 480, 10, 240, -20}, PointCase{960, 740, 480, 730, 240, 340},
                             PointCase{1000, 500, 0, 250, -80, 160}, PointCase{1000, 500, 1000, 500, 560, 320},
                             PointCase{300, 600, 0, 0, 0, -320}, PointCase{300, 600, 300, 600, 480, 640}));

TEST(Letterbox, DegenerateWindowGivesFiniteMapping) {
    // A minimised window can report a size of zero.
    const Letterbox box = letterboxFor(0, 0);
    EXPECT_GT(box.width, 0);
    EXPECT_GT(box.height, 0);
    EXPECT_GT(box.scale, 0);
    const ContentPoint p = windowToContent(box, 0, 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(std::isfinite(visibleHeightFor(0, 0)));
}

}  // namespace
}  // namespace drift
