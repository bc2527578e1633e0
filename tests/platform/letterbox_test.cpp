/*
 * Checks how a window of any shape is mapped to the game's 480 x 320 content area, and how window
 * pixels and finger positions are mapped back to content units. Tables of hand-worked windows and
 * points give exact expectations, while a sweep over many sizes checks the general rules. Each
 * test first gets its box from letterboxFor and hands it to the conversions, so an error in the
 * box shows up in the point tests too. The box has whole-pixel edges but an unrounded scale, which
 * is why some checks allow a small tolerance.
 */
#include "runtime/letterbox.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/window.h"
#include "tests/support/case_names.h"

namespace drift {
namespace {

// A window size with the viewport, scale and visible height expected for it. In 960 x 640 the
// height is the tighter limit: 640 / 345 is about 1.855, so the content becomes 890 x 594 and 35
// columns stay free on the left.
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
    // The visible height is the whole window's height in content units, bands included: 740 pixels
    // at scale 2 give 370.
    EXPECT_FLOAT_EQ(visibleHeightFor(c.windowWidth, c.windowHeight), c.visibleHeight);
}

TEST_P(LetterboxSizes, ViewportCornersMapToContentCorners) {
    const WindowCase& c = GetParam();
    const Letterbox box = letterboxFor(c.windowWidth, c.windowHeight);
    const ContentPoint topLeft = windowToContent(box, static_cast<float>(c.x), static_cast<float>(c.y));
    // The far corner is one past the last pixel, so it must give exactly 480 and 320. This holds
    // only if the mapping divides by the rounded size: at 1000 x 500, 696 pixels over the
    // unrounded scale would give about 480.24.
    const ContentPoint bottomRight =
        windowToContent(box, static_cast<float>(c.x + c.width), static_cast<float>(c.y + c.height));
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    EXPECT_FLOAT_EQ(bottomRight.x, 480);
    EXPECT_FLOAT_EQ(bottomRight.y, 320);
}

TEST_P(LetterboxSizes, FingerAtTheViewportsCentreIsContentCentre) {
    const WindowCase& c = GetParam();
    const Letterbox box = letterboxFor(c.windowWidth, c.windowHeight);
    // Finger positions are fractions of the whole window, not of the viewport. At 1000 x 500 the
    // centre is pixel (500, 232), passed as 0.5 and 0.464.
    const ContentPoint p = fingerToContent(box, c.windowWidth, c.windowHeight, (c.x + c.width / 2.0f) / c.windowWidth,
                                           (c.y + c.height / 2.0f) / c.windowHeight);
    EXPECT_NEAR(p.x, 240, 1.0);
    EXPECT_NEAR(p.y, 160, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxSizes,
    ::testing::Values(
        // Exactly 3:2: narrowed so that the banner's band fits below.
        WindowCase{960, 640, 35, 0, 890, 594, 640.0f / 345, 345}, WindowCase{960, 740, 0, 50, 960, 640, 2.0f, 370},
        WindowCase{1000, 500, 152, 0, 696, 464, 500.0f / 345, 345}, WindowCase{480, 345, 0, 0, 480, 320, 1.0f, 345},
        WindowCase{300, 600, 0, 200, 300, 200, 0.625f, 960}),
    [](const ::testing::TestParamInfo<WindowCase>& info) {
        // Test names must be unique and may hold only letters, digits and underscores, so the size
        // is joined with an x.
        return "window" + std::to_string(info.param.windowWidth) + "x" + std::to_string(info.param.windowHeight);
    });

// In every window shape the content fits whole, keeps its proportions, is centred across, and
// leaves at least the banner's band free below it.
TEST(LetterboxShapes, AlwaysLeaveTheBannersBandBelowTheContent) {
    // The odd steps mix odd and even sizes, which brings out the rounding cases.
    for (int width = 160; width <= 3000; width += 37)
        for (int height = 120; height <= 2000; height += 41) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            const Letterbox box = letterboxFor(width, height);
            ASSERT_GE(box.x, 0);
            ASSERT_GE(box.y, 0);
            ASSERT_LE(box.x + box.width, width);
            // The ratio is compared by cross-multiplying, with room for rounded sides: 890 * 320
            // and 594 * 480 differ by 320, within the 890 allowed.
            ASSERT_NEAR(box.width * Letterbox::contentHeight, box.height * Letterbox::contentWidth, box.width);
            // An odd number of spare columns cannot be split evenly, so one side may have one
            // more.
            ASSERT_LE(std::abs(width - box.width - 2 * box.x), 1);
            const float below = static_cast<float>(height - box.y - box.height);
            // At 960 x 640, 46 rows remain against a band of about 46.4. This also keeps the
            // content's bottom edge inside the window.
            ASSERT_GE(below, Letterbox::bannerBand * box.scale - 1) << "the band, give or take the rounding";
            // Fitted: one of the two limits is reached.
            ASSERT_TRUE(box.width >= width - 1 ||
                        std::abs(box.scale * (Letterbox::contentHeight + Letterbox::bannerBand) - height) < 1e-3f);
        }
}

// A window pixel and the content point it must give. At 960 x 740 the scale is 2 and the content
// starts at row 50, so (44, 530) becomes (22, 240).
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
    // Dividing by the window size and multiplying back adds rounding, so this check is looser than
    // the one for pixels.
    EXPECT_NEAR(p.x, c.contentX, 1e-3);
    EXPECT_NEAR(p.y, c.contentY, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Points, LetterboxPoints,
                         ::testing::Values(
                             // Inside the content area.
                             PointCase{960, 740, 44, 530, 22, 240}, PointCase{960, 740, 916, 210, 458, 80},
                             PointCase{1000, 500, 500, 232, 240, 160}, PointCase{300, 600, 150, 300, 240, 160},
                             // In the bands: outside 0..480 x 0..320, delivered all the same.
                             PointCase{960, 740, 480, 10, 240, -20}, PointCase{960, 740, 480, 730, 240, 340},
                             PointCase{1000, 500, 0, 232, -152.0f * 480 / 696, 160},
                             PointCase{1000, 500, 1000, 500, 848.0f * 480 / 696, 500.0f * 320 / 464},
                             PointCase{300, 600, 0, 0, 0, -320}, PointCase{300, 600, 300, 600, 480, 640}),
                         [](const ::testing::TestParamInfo<PointCase>& info) {
                             const PointCase& c = info.param;
                             // Several cases share a window size, so the point is needed to keep
                             // the names unique.
                             return "window" + std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight) +
                                    "At" + testing::numberName(c.windowX) + "x" + testing::numberName(c.windowY);
                         });

TEST(Letterbox, DegenerateWindowGivesFiniteMapping) {
    // A minimised window can report a size of zero.
    const Letterbox box = letterboxFor(0, 0);
    // A box without size would make the mapping divide by zero, and 0 / 0 is not a finite number.
    EXPECT_GT(box.width, 0);
    EXPECT_GT(box.height, 0);
    EXPECT_GT(box.scale, 0);
    const ContentPoint p = windowToContent(box, 0, 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(std::isfinite(visibleHeightFor(0, 0)));
}

}  // namespace
}  // namespace drift
