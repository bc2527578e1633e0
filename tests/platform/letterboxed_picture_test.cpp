#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/ad_client.h"
#include "platform/content_renderer.h"
#include "runtime/display.h"
#include "platform/fonts.h"
#include "runtime/letterbox.h"
#include "runtime/timers.h"
#include "runtime/virtual_clock.h"
#include "platform/window.h"
#include "tests/platform/picture_helpers.h"
#include "runtime/frame_builder.h"

namespace drift {
namespace {

using testing::near;
using testing::Picture;
using testing::Rgb;

const Rgb black{0, 0, 0};
const Rgb blue{30, 60, 220};
const Rgb green{40, 200, 60};
const Rgb bannerColour{255, 0, 255};

using Point = std::pair<int, int>;

struct WindowPictureCase {
    int width, height;
    Point band;          ///< outside the content area
    Point content;       ///< inside the content area, clear of the banner
    Point banner;        ///< on the banner
    Point besideBanner;  ///< level with the banner, left of it
    Rgb besideColour;    ///< band or content, whichever lies beside the banner
    Point block;         ///< where the content point (100, 100) lands
};

// The window's drawing path, on a software renderer writing into a surface of the window's size.
class LetterboxedDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::string> fontPath = Fonts::findBoldFont();
        ASSERT_TRUE(fontPath.has_value());
        const Status opened = fonts.open(*fontPath);
        ASSERT_TRUE(opened) << opened.error();
        assetDir = testing::freshDir("assets");
        testing::writeSolidPng(assetDir + "/blue.png", 8, 8, blue);
        testing::writeSolidPng(assetDir + "/green.png", 8, 8, green);
        testing::writeSolidPng(assetDir + "/adBanner.png", 24, 4, bannerColour);
        view.newBackground("blue.png");
        view.newImage("block", "green.png", 20, 20, 100, 100);
    }

    // Draws the frame as the window does: content into a 960 x 640 target, then the letterbox.
    Picture draw(const FrameContent& frame, int width, int height) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        EXPECT_NE(renderer, nullptr) << SDL_GetError();
        SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 960, 640);
        EXPECT_NE(target, nullptr) << SDL_GetError();
        {
            ContentRenderer content(renderer, assetDir, fonts);
            SDL_SetRenderTarget(renderer, target);
            content.drawContent(frame, 2.0f);
            SDL_SetRenderTarget(renderer, nullptr);
            content.drawLetterboxed(target, frame, letterboxFor(width, height), width, height);
            SDL_RenderFlush(renderer);
            EXPECT_TRUE(content.imageErrors().empty());
        }
        SDL_DestroyTexture(target);
        SDL_DestroyRenderer(renderer);
        return Picture(surface);
    }

    void showBanner(float y) {
        ads.init("app", [](const AdEvent&) {});
        ads.load(AdKind::Banner, "bannerUnit");
        timers.runDue(1000);
        ads.show(AdKind::Banner, y);
        ASSERT_TRUE(ads.bannerShown());
    }

    FrameContent frame() const { return frameOf(&view, 0, &ads); }

    Fonts fonts;
    View view{"test", nullptr, nullptr, &fonts};
    VirtualClock clock;
    Timers timers;
    AdClient ads{timers, clock, nullptr};
    std::string assetDir;
};

class LetterboxedPicture : public LetterboxedDrawing, public ::testing::WithParamInterface<WindowPictureCase> {
protected:
    Picture draw(const FrameContent& frame) {
        return LetterboxedDrawing::draw(frame, GetParam().width, GetParam().height);
    }
    void showBannerAtTheBottom() { showBanner(visibleHeightFor(GetParam().width, GetParam().height) - ads.height()); }
};

#define EXPECT_COLOUR_AT(picture, point, colour)                                \
    EXPECT_TRUE(near((picture).at((point).first, (point).second), (colour), 6)) \
        << "at " << (point).first << "," << (point).second << ": " << (picture).at((point).first, (point).second)

TEST_P(LetterboxedPicture, ContentSitsInTheViewportBetweenBlackBands) {
    const WindowPictureCase& c = GetParam();
    const Picture picture = draw(frame());
    ASSERT_TRUE(picture.valid());
    EXPECT_COLOUR_AT(picture, c.band, black);
    EXPECT_COLOUR_AT(picture, c.content, blue);
    EXPECT_COLOUR_AT(picture, c.block, green);
    // No banner until the advert client shows one: its place shows what lies beside it.
    EXPECT_COLOUR_AT(picture, c.banner, c.besideColour);
}

TEST_P(LetterboxedPicture, BannerLiesOnTheBottomEdgeOfTheVisibleScreenCentred) {
    const WindowPictureCase& c = GetParam();
    showBannerAtTheBottom();
    const Picture picture = draw(frame());
    ASSERT_TRUE(picture.valid());
    EXPECT_COLOUR_AT(picture, c.banner, bannerColour);
    EXPECT_COLOUR_AT(picture, c.besideBanner, c.besideColour);
    EXPECT_COLOUR_AT(picture, (Point{c.width - c.besideBanner.first, c.besideBanner.second}), c.besideColour);
    EXPECT_COLOUR_AT(picture, (Point{c.width / 2, c.height - 1}), bannerColour);
    EXPECT_COLOUR_AT(picture, c.content, blue);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxedPicture,
    ::testing::Values(
        // Taller than 3:2: bands above and below, the banner in the lower band (y 690..740, x 240..720).
        WindowPictureCase{960, 740, {480, 25}, {480, 370}, {480, 715}, {200, 715}, black, {200, 250}},
        // Wider than 3:2: bands left and right, the content raised to the top to leave the banner's
        // band free below it (content x 152..848, y 0..464; banner y 464..500, x 326..674).
        WindowPictureCase{1000, 500, {60, 250}, {500, 250}, {500, 480}, {250, 480}, black, {297, 145}},
        // Portrait: the banner at the window's bottom, far below the content (y 584..600, x 75..225).
        WindowPictureCase{300, 600, {150, 100}, {150, 300}, {150, 595}, {30, 595}, black, {62, 262}}),
    [](const ::testing::TestParamInfo<WindowPictureCase>& info) {
        return "window" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

// The banner as the menu places it, on the bottom edge of the visible screen, for one window size;
// then the window takes other shapes. In none of them may it cover any pixel of the content area,
// and it must stay whole on the window's bottom edge.
TEST_F(LetterboxedDrawing, BannerStaysOnTheBottomEdgeAndOffTheContentInEveryWindowShape) {
    showBanner(visibleHeightFor(defaultWindowWidth, defaultWindowHeight) - ads.height());
    struct Shape {
        int width, height;
    };
    const Shape shapes[] = {{960, 740}, {960, 640}, {1000, 500}, {1920, 1080}, {2560, 1080}, {1200, 300},
                            {300, 600}, {240, 160}, {800, 800},  {1280, 720},  {1024, 768},  {961, 641}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        const Picture picture = draw(frame(), shape.width, shape.height);
        ASSERT_TRUE(picture.valid());
        const Letterbox box = letterboxFor(shape.width, shape.height);
        int covered = 0, bannerPixels = 0;
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x) {
                const bool banner = near(picture.at(x, y), bannerColour, 6);
                bannerPixels += banner;
                if (banner && x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) ++covered;
            }
        EXPECT_EQ(covered, 0) << "banner pixels over the content area";
        const int bannerWidth = static_cast<int>(std::lround(AdClient::bannerWidth * box.scale));
        const int bannerRows = static_cast<int>(std::lround(AdClient::bannerHeight * box.scale));
        EXPECT_NEAR(bannerPixels, bannerWidth * bannerRows, bannerWidth + bannerRows) << "the banner is whole";
        EXPECT_COLOUR_AT(picture, (Point{shape.width / 2, shape.height - 1}), bannerColour);
        // The content area itself is all there: its corners show the background.
        EXPECT_COLOUR_AT(picture, (Point{box.x + 1, box.y + 1}), blue);
        EXPECT_COLOUR_AT(picture, (Point{box.x + box.width - 2, box.y + box.height - 2}), blue);
    }
}

TEST_F(LetterboxedDrawing, TheFadeDarkensTheContentAndNeverTheBanner) {
    showBanner(345);
    FrameContent fading = frame();
    fading.fadeDarkness = 1;
    const Picture picture = draw(fading, 960, 740);
    ASSERT_TRUE(picture.valid());
    EXPECT_COLOUR_AT(picture, (Point{480, 370}), black);
    EXPECT_COLOUR_AT(picture, (Point{480, 715}), bannerColour);
}

}  // namespace
}  // namespace drift
