/*
 * Builds small scenes in a View, has saveScreenshot write them to PNG files and checks pixels of
 * the pictures read back. SetUp opens a font and fills a fresh asset directory with pictures of
 * known colours; a test then adds objects, frame() gathers view, fade and adverts into a
 * FrameContent, and shoot() saves and reloads it. Pictures are 480 x 320, the same units as object
 * positions, so a test can look for an object at its own coordinates. The last tests call
 * saveScreenshot directly, because they expect it to fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/ad_client.h"
#include "runtime/display.h"
#include "platform/fonts.h"
#include "runtime/timers.h"
#include "runtime/virtual_clock.h"
#include "platform/window.h"
#include "tests/platform/picture_helpers.h"
#include "runtime/frame_builder.h"
#include "tests/support/case_names.h"

namespace drift {
namespace {

using testing::near;
using testing::Picture;
using testing::Rgb;

// These colours differ by far more than the tolerances given to near(), so a pixel that matches
// one of them cannot pass for another.
const Rgb red{220, 30, 30};
const Rgb blue{30, 60, 220};
const Rgb black{0, 0, 0};
const Rgb interstitialColour{250, 200, 0};
const Rgb bannerColour{255, 0, 255};

// Inside namespace drift a plain testing:: means drift::testing, so Google Test's own names need
// the leading colons.
class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes Google Test skip the test body, so no test draws with an
        // unopened font.
        const std::optional<std::string> fontPath = Fonts::findBoldFont();
        ASSERT_TRUE(fontPath.has_value()) << "no bold font";
        const Status opened = fonts.open(*fontPath);
        ASSERT_TRUE(opened) << opened.error();

        assetDir = testing::freshDir("assets");
        outDir = testing::freshDir("out");
        // The real block picture is used when the source tree has it, a plain green one otherwise.
        // Tests may therefore rely on green being the strongest channel, not on an exact colour.
        const std::filesystem::path greenBlock = std::filesystem::path(DRIFTBLOCK_SOURCE_DIR) / "assets/greenBlock.png";
        if (std::filesystem::exists(greenBlock)) std::filesystem::copy_file(greenBlock, assetDir + "/greenBlock.png");
        else testing::writeSolidPng(assetDir + "/greenBlock.png", 20, 20, Rgb{40, 200, 60});
        testing::writeSolidPng(assetDir + "/red.png", 10, 10, red);
        testing::writeSolidPng(assetDir + "/blue.png", 10, 10, blue);
        testing::writeSolidPng(assetDir + "/adInterstitial.png", 32, 32, interstitialColour);
        testing::writeSolidPng(assetDir + "/adBanner.png", 24, 4, bannerColour);
    }

    FrameContent frame(float fadeDarkness = 0) const { return frameOf(&view, fadeDarkness, &ads); }

    Picture shoot(const FrameContent& content) {
        // Each shot of a test gets its own file (shot0.png, shot1.png), so a failed save cannot be
        // hidden by the picture of an earlier one.
        const std::string file = outDir + "/shot" + std::to_string(shots++) + ".png";
        const Status saved = saveScreenshot(content, assetDir, fonts, file);
        // ASSERT macros return without a value and cannot stand in a function that returns a
        // Picture. A failure is recorded here, and the calling test stops itself by asserting
        // valid().
        EXPECT_TRUE(saved) << saved.error();
        Picture picture = Picture::load(file);
        EXPECT_TRUE(picture.valid()) << "no picture at " << file;
        return picture;
    }

    // Brings both adverts on screen, the banner in the band below a 960 x 740 window's content.
    void showAdverts() {
        // The order matters: both loads are requested first, then the timers run, and then the
        // adverts are shown. A failed ASSERT here leaves this helper but not the test that called
        // it.
        ads.init("app", [](const AdEvent&) {});
        ads.load(AdKind::Interstitial, "interstitialUnit");
        ads.load(AdKind::Banner, "bannerUnit");
        timers.runDue(1000);
        ads.show(AdKind::Banner, 345);
        ads.show(AdKind::Interstitial);
        ASSERT_TRUE(ads.bannerShown());
        ASSERT_TRUE(ads.interstitialShown());
    }

    // Members are built in this order and destroyed in reverse. fonts stands before the view that
    // points to it, and timers and clock before the ad client that takes them, so each outlives
    // its user.
    Fonts fonts;
    View view{"test", nullptr, nullptr, &fonts};
    VirtualClock clock;
    Timers timers;
    AdClient ads{timers, clock, nullptr};
    std::string assetDir, outDir;
    int shots = 0;
};

TEST_F(Screenshot, ImageShowsWhereItStandsAndNowhereElse) {
    // 40 wide and centred on 100 gives 100 - 20 = 80 to 100 + 20 = 120. The dark points at 76 and
    // 124 keep 4 pixels of distance, so a softened edge does not fail the test.
    view.newImage("greenBlock", "greenBlock.png", 40, 40, 100, 100);
    const Picture picture = shoot(frame());
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.width(), 480);
    EXPECT_EQ(picture.height(), 320);

    const Rgb centre = picture.at(100, 100);
    EXPECT_GT(centre.g, 60) << centre;
    EXPECT_GT(centre.g, centre.r) << centre;
    EXPECT_GT(centre.g, centre.b) << centre;
    // The image covers 80..120 on both axes; just outside it, and far away, is the black clear.
    for (const auto& [x, y] : {std::pair{100, 76}, std::pair{124, 100}, std::pair{76, 100}, std::pair{100, 124},
                               std::pair{300, 200}, std::pair{0, 0}, std::pair{479, 319}})
        EXPECT_TRUE(near(picture.at(x, y), black)) << "at " << x << "," << y << ": " << picture.at(x, y);
}

TEST_F(Screenshot, FullFadeMakesEverythingBlack) {
    view.newBackground("blue.png");
    view.newImage("greenBlock", "greenBlock.png", 40, 40, 100, 100);
    const Picture picture = shoot(frame(1.0f));
    ASSERT_TRUE(picture.valid());
    // Exactly 0 is expected, without the tolerance of near(): a full fade may leave no trace of
    // the picture.
    EXPECT_EQ(picture.brightestIn(0, 0, 480, 320), 0);
}

// The expected colour is blue times (1 - darkness). At 0.75, {30, 60, 220} becomes {7.5, 15, 55},
// written as {8, 15, 55}; near() allows for either rounding.
struct FadeCase {
    float darkness;
    Rgb expected;
};

class ScreenshotFade : public Screenshot, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ScreenshotFade, DarknessScalesTheColours) {
    view.newBackground("blue.png");
    const Picture picture = shoot(frame(GetParam().darkness));
    ASSERT_TRUE(picture.valid());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{240, 160}, std::pair{479, 319}})
        EXPECT_TRUE(near(picture.at(x, y), GetParam().expected)) << picture.at(x, y);
}

INSTANTIATE_TEST_SUITE_P(Darkness, ScreenshotFade,
                         ::testing::Values(FadeCase{0.0f, blue}, FadeCase{0.5f, Rgb{15, 30, 110}},
                                           FadeCase{0.75f, Rgb{8, 15, 55}}, FadeCase{1.0f, black}),
                         [](const ::testing::TestParamInfo<FadeCase>& info) {
                             // Google Test accepts only letters and digits in these names and
                             // wants them unique, so the fraction is turned into a percentage
                             // before it is named.
                             return "darkness" + testing::numberName(info.param.darkness * 100) + "Percent";
                         });

TEST_F(Screenshot, BackgroundIsAnchoredAtTheTopLeftAndStretchedOverTheContentArea) {
    view.newBackground("blue.png");
    const Picture picture = shoot(frame());
    ASSERT_TRUE(picture.valid());
    // blue.png is 10 x 10, so blue in all four corners, up to the last pixel at 479,319, shows
    // that it was stretched and not drawn at its own size.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{479, 0}, std::pair{0, 319}, std::pair{479, 319}})
        EXPECT_TRUE(near(picture.at(x, y), blue)) << "at " << x << "," << y << ": " << picture.at(x, y);
}

// The bar is 100 long and 10 thick, centred on 240,160. At 45 degrees the lit point 270,190 lies
// 30 right and 30 down, about 42 along the bar and so within its half length of 50. A plain bar
// looks the same after a half turn, so it is the 45 and -45 cases that tell the two directions
// apart.
struct RotationCase {
    float rotation;
    std::pair<int, int> lit;   ///< a point on the turned bar
    std::pair<int, int> dark;  ///< a point where the bar would be if turned the other way
};

class ScreenshotRotation : public Screenshot, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(ScreenshotRotation, ImagesTurnClockwiseAboutTheirCentre) {
    DisplayObject& bar = view.newImage("bar", "red.png", 100, 10, 240, 160);
    bar.rotation = GetParam().rotation;
    const Picture picture = shoot(frame());
    ASSERT_TRUE(picture.valid());
    const auto [litX, litY] = GetParam().lit;
    const auto [darkX, darkY] = GetParam().dark;
    // Lit points lie on the bar's long axis, 5 pixels from its long edges, which keeps them clear
    // of blended edge pixels.
    EXPECT_TRUE(near(picture.at(litX, litY), red, 8)) << picture.at(litX, litY);
    EXPECT_TRUE(near(picture.at(darkX, darkY), black)) << picture.at(darkX, darkY);
    EXPECT_TRUE(near(picture.at(240, 160), red, 8)) << "the centre stays put";
}

// y grows downwards, so a clockwise quarter turn takes the bar's right end to the bottom.
INSTANTIATE_TEST_SUITE_P(Angles, ScreenshotRotation,
                         ::testing::Values(RotationCase{0, {280, 160}, {240, 200}},
                                           RotationCase{90, {240, 200}, {280, 160}},
                                           RotationCase{45, {270, 190}, {270, 130}},
                                           RotationCase{-45, {270, 130}, {270, 190}},
                                           RotationCase{180, {200, 160}, {240, 120}}),
                         [](const ::testing::TestParamInfo<RotationCase>& info) {
                             // The name must not hold a minus sign, so -45 cannot be appended as
                             // it is.
                             return "turned" + testing::numberName(info.param.rotation);
                         });

// change is applied to the upper, blue image after both are in the view. Red at the centre then
// means that the upper one was skipped, blue that it was drawn.
struct ObjectCase {
    const char* what;
    std::function<void(DisplayObject& top)> change;
    Rgb expected;
};

class ScreenshotObjects : public Screenshot, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(ScreenshotObjects, OnlyVisibleImagesAndTextsAreDrawnInInsertionOrder) {
    view.newImage("under", "red.png", 60, 60, 240, 160);
    DisplayObject& top = view.newImage("over", "blue.png", 60, 60, 240, 160);
    GetParam().change(top);
    const Picture picture = shoot(frame());
    ASSERT_TRUE(picture.valid());
    EXPECT_TRUE(near(picture.at(240, 160), GetParam().expected)) << GetParam().what << ": " << picture.at(240, 160);
}

// The removed flag is set directly, without View::remove, so what is tested is that drawing itself
// passes over such an object. Likewise the shape case changes the kind of an object that was
// created with a picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotObjects,
    ::testing::Values(ObjectCase{"later object on top", [](DisplayObject&) {}, blue},
                      ObjectCase{"hidden", [](DisplayObject& o) { o.visible = false; }, red},
                      ObjectCase{"removed", [](DisplayObject& o) { o.removed = true; }, red},
                      ObjectCase{"shape", [](DisplayObject& o) { o.kind = ObjectKind::Shape; }, red}),
    [](const ::testing::TestParamInfo<ObjectCase>& info) { return testing::caseName(info.param.what); });

TEST_F(Screenshot, TextIsDrawnCentredInItsColourAtItsMeasuredSize) {
    DisplayObject& label = view.newText("label", "WWWW", 30, Color{1, 0, 0}, 240, 160);
    // The bounds below are computed from the measured size, so a label without a real size must
    // stop the test here.
    ASSERT_GT(label.width, 20);
    ASSERT_GT(label.height, 10);
    const Picture picture = shoot(frame());
    ASSERT_TRUE(picture.valid());

    const int left = static_cast<int>(240 - label.width / 2), right = static_cast<int>(240 + label.width / 2);
    const int top = static_cast<int>(160 - label.height / 2), bottom = static_cast<int>(160 + label.height / 2);
    long litCount = 0;
    double sumX = 0;
    int minX = 480, maxX = -1;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) {
            const Rgb c = picture.at(x, y);
            // Pixels less than half lit are passed over, which leaves out the faint smoothed edges
            // of the letters.
            if (c.r < 128) continue;
            EXPECT_LT(c.g, 40) << "text is red";
            EXPECT_LT(c.b, 40) << "text is red";
            // One pixel of slack on each side covers the truncation of the bounds to whole pixels.
            const bool inside = x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1;
            EXPECT_TRUE(inside) << "lit pixel outside the text's bounds at " << x << "," << y;
            ++litCount;
            sumX += x;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    ASSERT_GT(litCount, 50);
    // WWWW is symmetrical, so the mean x of its lit pixels lies at the middle of the text.
    EXPECT_NEAR(sumX / litCount, 240, 3);
    // Drawn at the measured width (the font is opened at twice the size), not at twice it.
    EXPECT_NEAR(maxX - minX, label.width, label.width * 0.15);
}

TEST_F(Screenshot, InterstitialCoversTheContentAreaAboveTheFade) {
    view.newBackground("blue.png");
    showAdverts();
    // The full fade would turn the blue background black, so the advert's unchanged colour shows
    // that it is drawn after the fade.
    const Picture picture = shoot(frame(1.0f));
    ASSERT_TRUE(picture.valid());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{240, 160}, std::pair{479, 319}})
        EXPECT_TRUE(near(picture.at(x, y), interstitialColour)) << picture.at(x, y);
}

TEST_F(Screenshot, HoldsNoBanner) {
    view.newBackground("blue.png");
    showAdverts();
    // The interstitial has to go first, since it would cover the place where a banner could show.
    ads.closeInterstitialOnTouch();
    // At 295 the banner would start above the lower edge at 320, so one that was drawn would show
    // up as magenta pixels.
    ads.show(AdKind::Banner, 295);  // inside the content area on a 3:2 screen
    const Picture picture = shoot(frame());
    ASSERT_TRUE(picture.valid());
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 480 * 320 = 153600
    // failures.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) ASSERT_TRUE(near(picture.at(x, y), blue)) << x << "," << y;
}

TEST_F(Screenshot, NoViewGivesBlack) {
    const Picture picture = shoot(frameOf(nullptr));
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.brightestIn(0, 0, 480, 320), 0);
}

TEST_F(Screenshot, MissingImageIsReportedByNameAndNothingIsSaved) {
    // SetUp writes no ghost.png, so the object names a picture that the asset directory lacks.
    view.newImage("ghost", "ghost.png", 20, 20, 50, 50);
    const std::string file = outDir + "/ghost.png";
    const Status saved = saveScreenshot(frame(), assetDir, fonts, file);
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error().find("ghost.png"), std::string::npos) << saved.error();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(Screenshot, DamagedImageIsReportedByName) {
    {
        std::FILE* out = std::fopen((assetDir + "/damaged.png").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        // The file begins with the PNG signature but goes on with plain text, so it looks like a
        // PNG and still cannot be decoded. It is closed before the shot, so the bytes are flushed
        // to disk by then.
        std::fputs("\x89PNG\r\n\x1a\n not really", out);
        std::fclose(out);
    }
    view.newImage("damaged", "damaged.png", 20, 20, 50, 50);
    // The output name must not contain damaged.png, or an error that named only the output file
    // would satisfy the search below.
    const Status saved = saveScreenshot(frame(), assetDir, fonts, outDir + "/damaged_shot.png");
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error().find("damaged.png"), std::string::npos) << saved.error();
}

TEST_F(Screenshot, UnwritableFileIsReported) {
    view.newBackground("blue.png");
    // The directories in this path are not created, so the save has to fail; the error must then
    // give the whole path.
    const std::string file = outDir + "/no/such/dir/shot.png";
    const Status saved = saveScreenshot(frame(), assetDir, fonts, file);
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error().find(file), std::string::npos) << saved.error();
}

}  // namespace
}  // namespace drift
