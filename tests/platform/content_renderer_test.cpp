// The content pass on the software renderer: its kept, ready-made pictures must give exactly the
// pixels of the renderer's own scaled and turned copies, objects out of sight are not drawn, and
// the window picture holds the content unchanged.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/content_renderer.h"
#include "runtime/display.h"
#include "platform/fonts.h"
#include "platform/window.h"
#include "tests/platform/picture_helpers.h"
#include "runtime/frame_builder.h"
#include "runtime/letterbox.h"
#include "tests/support/case_names.h"

namespace drift {
namespace {

// 40 x 24 pixels of every kind: a colour gradient, so that scaling and turning show; an opaque
// middle; a half-transparent rim; see-through corners.
void writeEdgedPicture(const std::string& path) {
    // RGBA32 names the order of the bytes in memory, so p[0] to p[3] are red, green, blue and
    // alpha on any byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            // Rows lie pitch bytes apart, which may be more than width times pixel size.
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
                         static_cast<std::ptrdiff_t>(x) * 4;
            // Corners are three pixels wide and the rim two, and the corner is asked first: (2,2)
            // is see-through, (3,1) is half-transparent and (3,3) is opaque.
            const bool corner = (x < 3 || x >= 37) && (y < 3 || y >= 21);
            const bool rim = x < 2 || x >= 38 || y < 2 || y >= 22;
            // The largest values are 39 * 6 = 234 and 23 * 10 = 230, so no channel wraps around
            // within the picture.
            p[0] = static_cast<uint8_t>(x * 6);
            p[1] = static_cast<uint8_t>(y * 10);
            p[2] = static_cast<uint8_t>(255 - x * 3);
            p[3] = corner ? 0 : rim ? 120 : 255;
        }
    // A failed ASSERT returns from this helper only, which is why it has to return void.
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// An opaque gradient without an alpha channel.
void writeOpaquePicture(const std::string& path, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The pitch matters here: 30 pixels of 3 bytes make 90, which SDL rounds up to a
            // multiple of four.
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
                         static_cast<std::ptrdiff_t>(x) * 3;
            // Multiplied before dividing, so the integer steps stay fine: at width 30 red runs
            // from 40 to 40 + 5800 / 30 = 233. No pixel is black, so the picture stands out from
            // the cleared ground.
            p[0] = static_cast<uint8_t>(40 + x * 200 / width);
            p[1] = static_cast<uint8_t>(90 + y * 150 / height);
            p[2] = static_cast<uint8_t>(60);
        }
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

/// Where a frame is drawn: a target texture of a pixel format at a scale, or (format 0) straight
/// into a surface, as screenshots are.
struct TargetKind {
    const char* name;
    // The content area is 480 x 320 units, so 2 gives a picture of 960 x 640 pixels.
    float pixelsPerUnit;
    uint32_t format;
};

// gtest finds this by argument lookup and prints the name in a failure instead of the raw bytes.
void PrintTo(const TargetKind& kind, std::ostream* out) {
    *out << kind.name;
}

// A software renderer with its picture read back as ARGB8888.
class Canvas {
public:
    // With a format, drawing goes into a texture and the surface only carries the renderer; with
    // format 0 the surface itself is the picture. A step that fails leaves a null pointer, which
    // valid() reports, so ask it before drawing.
    explicit Canvas(const TargetKind& kind)
        : width_(static_cast<int>(480 * kind.pixelsPerUnit)), height_(static_cast<int>(320 * kind.pixelsPerUnit)) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32,
                                                  kind.format ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32);
        renderer = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer && kind.format)
            target_ = SDL_CreateTexture(renderer, kind.format, SDL_TEXTUREACCESS_TARGET, width_, height_);
    }
    // Undone in reverse order: the texture belongs to the renderer, and the renderer draws into
    // the surface.
    ~Canvas() {
        if (target_) SDL_DestroyTexture(target_);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool valid(const TargetKind& kind) const { return renderer && (!kind.format || target_); }
    // For format 0 target_ is null, which SDL takes as the renderer's default target, here the
    // surface.
    void begin() { SDL_SetRenderTarget(renderer, target_); }
    std::vector<uint32_t> read() {
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> pixels(static_cast<size_t>(width_) * height_);
        // Reads whatever target is current, so begin() must have set it. Converting to ARGB8888
        // lets one comparison serve all the formats.
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4), 0)
            << SDL_GetError();
        return pixels;
    }
    int width() const { return width_; }

    SDL_Renderer* renderer = nullptr;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* target_ = nullptr;
};

// The frame drawn the plain way: each visible image copied by SDL itself, scaled and turned at
// every copy, with linear scaling.
void drawDirectly(SDL_Renderer* renderer, const std::string& assetDir, const View& view, float pixelsPerUnit) {
    std::map<std::string, SDL_Texture*> textures;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Opaque black, because differences() compares alpha too unless a mask leaves it out.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const auto& object : view.objects()) {
        // Text is skipped, so this is a reference only for views that hold nothing but images.
        if (!object->visible || object->removed || object->kind != ObjectKind::Image) continue;
        // The map adds a null pointer for a file seen for the first time, and the reference lets
        // the loaded texture be stored in its place. Two objects with the same file share one
        // texture.
        SDL_Texture*& texture = textures[object->imageFile];
        if (!texture) {
            SDL_Surface* surface = IMG_Load((assetDir + "/" + object->imageFile).c_str());
            ASSERT_NE(surface, nullptr) << IMG_GetError();
            texture = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
            ASSERT_NE(texture, nullptr) << SDL_GetError();
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        // Without anchorTopLeft the place is the centre: a width of 20 at x = 240 starts at 230,
        // which is pixel 460 at 2 pixels per unit.
        const float left = object->anchorTopLeft ? object->x : object->x - object->width / 2;
        const float top = object->anchorTopLeft ? object->y : object->y - object->height / 2;
        const SDL_FRect place{left * pixelsPerUnit, top * pixelsPerUnit, object->width * pixelsPerUnit,
                              object->height * pixelsPerUnit};
        // A null centre turns the picture about the middle of its place, clockwise in degrees.
        SDL_RenderCopyExF(renderer, texture, nullptr, &place, object->rotation, nullptr, SDL_FLIP_NONE);
    }
    // The queued copies are carried out while their textures still exist.
    SDL_RenderFlush(renderer);
    for (auto& [file, texture] : textures) SDL_DestroyTexture(texture);
}

// How many pixels differ, with the first one named in where.
long differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, std::string& where,
                 uint32_t mask = 0xffffffff) {
    // Both pictures must have the same size, as only the common length is compared. where is
    // written at the first difference and otherwise keeps what it held. Index 1000 at width 960 is
    // reported as 40,1.
    long count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if ((a[i] & mask) != (b[i] & mask)) {
            if (count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "first at %d,%d: %08x against %08x", static_cast<int>(i % width),
                              static_cast<int>(i / width), a[i], b[i]);
                where = text;
            }
        }
    return count;
}

class ContentPictures : public ::testing::Test {
protected:
    // The pictures must be on disk before a ContentRenderer or drawDirectly() looks for them.
    void SetUp() override {
        assetDir = testing::freshDir("assets");
        writeEdgedPicture(assetDir + "/edged.png");
        writeOpaquePicture(assetDir + "/opaque.png", 30, 10);
        writeOpaquePicture(assetDir + "/backdrop.png", 16, 16);
    }

    // Asked for anew at each draw, so a change made to an object between two draws reaches the
    // renderer.
    FrameContent frame() const { return frameOf(&view); }

    // Declared before view, which is given its address, and so destroyed after it.
    Fonts fonts;
    View view{"test", nullptr, nullptr, &fonts};
    std::string assetDir;
};

struct ObjectCase {
    const char* what;
    const char* file;
    // In content units, with x and y the centre and the rotation in degrees.
    float width, height, x, y, rotation;
    bool shows;  ///< whether any of it lies in the content area
};

void PrintTo(const ObjectCase& c, std::ostream* out) {
    *out << c.what;
}

// ContentPictures is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SamePixels : public ContentPictures, public ::testing::WithParamInterface<std::tuple<ObjectCase, TargetKind>> {};

// drawDirectly() makes the expected picture, and a second one without the object shows whether the
// row tests anything at all. ContentRenderer then draws the same view and has to match the
// expected picture in every pixel.
TEST_P(SamePixels, AsTheRenderersOwnScaledAndTurnedCopies) {
    const auto& [c, kind] = GetParam();
    view.newBackground("backdrop.png");
    // A second copy beneath, a little aside, so that the object blends over pictures too.
    DisplayObject& under = view.newImage("under", c.file, c.width, c.height, c.x + 7, c.y + 5);
    under.rotation = c.rotation;
    DisplayObject& object = view.newImage("object", c.file, c.width, c.height, c.x, c.y);
    object.rotation = c.rotation;

    Canvas direct(kind);
    ASSERT_TRUE(direct.valid(kind)) << SDL_GetError();
    direct.begin();
    drawDirectly(direct.renderer, assetDir, view, kind.pixelsPerUnit);
    const std::vector<uint32_t> expected = direct.read();

    // Hiding only the upper copy leaves the backdrop and the lower copy alone, so any difference
    // comes from the object itself. A row marked as showing would fail here if it drew nothing.
    object.visible = false;
    direct.begin();
    drawDirectly(direct.renderer, assetDir, view, kind.pixelsPerUnit);
    const std::vector<uint32_t> withoutObject = direct.read();
    object.visible = true;
    std::string where;
    EXPECT_EQ(differences(expected, withoutObject, direct.width(), where) > 0, c.shows) << c.what;

    // A canvas of its own, since textures belong to the renderer they were made with.
    Canvas canvas(kind);
    ASSERT_TRUE(canvas.valid(kind)) << SDL_GetError();
    ContentRenderer content(canvas.renderer, assetDir, fonts);
    // A picture is made on its second use and drawn from after that.
    for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
        canvas.begin();
        content.drawContent(frame(), kind.pixelsPerUnit);
        const std::vector<uint32_t> got = canvas.read();
        EXPECT_EQ(differences(got, expected, canvas.width(), where), 0)
            << c.what << " on " << kind.name << ", frame " << frameNumber << ": " << where;
    }
    EXPECT_TRUE(content.imageErrors().empty());
}

// The first row maps 40 x 24 picture pixels one to one at 2x, and the others scale, turn or cut.
// 224.999985 is the nearest float below 225, so it must not be taken for the round angle. At y =
// -9.5 a height of 20 ends at 0.5, one row of pixels at 2x.
const ObjectCase objectCases[] = {
    {"upright, twice its pixel size in units", "edged.png", 20, 12, 240, 160, 0, true},
    {"stretched", "edged.png", 130, 45, 200, 150, 0, true},
    {"squeezed", "edged.png", 9, 31, 100, 100, 0, true},
    {"fractional place and size", "edged.png", 33.3f, 17.7f, 120.4f, 80.6f, 0, true},
    {"half turn", "edged.png", 60, 20, 300, 200, 180, true},
    {"quarter turn", "edged.png", 60, 20, 300, 200, 90, true},
    {"three quarter turn", "edged.png", 60, 20, 300, 200, 270, true},
    {"35 degrees", "edged.png", 60, 20, 300, 200, 35, true},
    {"150 degrees", "edged.png", 61, 23, 150, 120, 150, true},
    {"a float short of 225 degrees", "edged.png", 150, 37.5f, 300, 170, 224.999985f, true},
    {"a hair off upright", "edged.png", 20, 20, 150, 91.4f, 0.000968811f, true},
    {"turned backwards", "edged.png", 60, 20, 300, 200, -45, true},
    {"a full turn", "edged.png", 60, 20, 300, 200, 360, true},
    {"turned across the left edge", "edged.png", 80, 30, 10, 100, 35, true},
    {"across the bottom right corner", "edged.png", 80, 30, 470, 315, 0, true},
    {"half a unit inside the top edge", "edged.png", 40, 20, 240, -9.5f, 0, true},
    {"far above", "edged.png", 40, 20, 240, -3000, 0, false},
    {"far below, turned", "edged.png", 40, 20, 240, 5000, 150, false},
    {"opaque, stretched", "opaque.png", 90, 20, 240, 100, 0, true},
    {"opaque, turned", "opaque.png", 90, 20, 240, 100, 35, true},
    {"opaque, half turn across the top edge", "opaque.png", 390, 100, 240, -40, 180, true},
};

// RGB888 has no alpha of its own, and the two formats with alpha differ in channel order.
const TargetKind targetKinds[] = {
    {"an ARGB8888 target at 2x", 2, SDL_PIXELFORMAT_ARGB8888},
    {"an RGBA8888 target at 2x", 2, SDL_PIXELFORMAT_RGBA8888},
    {"an RGB888 target at 2x", 2, SDL_PIXELFORMAT_RGB888},
    {"a screenshot surface at 1x", 1, 0},
};

// Every object is drawn on every target, 21 times 4 tests.
INSTANTIATE_TEST_SUITE_P(Objects, SamePixels,
                         ::testing::Combine(::testing::ValuesIn(objectCases), ::testing::ValuesIn(targetKinds)),
                         [](const ::testing::TestParamInfo<std::tuple<ObjectCase, TargetKind>>& info) {
                             // gtest wants parameter names of letters, digits and underscores,
                             // each used once, so the what texts have to stay distinct.
                             return testing::caseName(std::get<0>(info.param).what) + "_" +
                                    testing::caseName(std::get<1>(info.param).name);
                         });

struct ReachCase {
    const char* what;
    float x, y, width, height, rotation;
    bool anchorTopLeft;
    float pixelsPerUnit;
    bool reaches;
};

void PrintTo(const ReachCase& c, std::ostream* out) {
    *out << c.what;
}

class ReachesContentArea : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachesContentArea, OnlyWhatCanShowIsDrawn) {
    const ReachCase& c = GetParam();
    // The size is passed beside the item, so only the place, the angle and the anchor are filled
    // in.
    DrawItem item;
    item.x = c.x;
    item.y = c.y;
    item.rotation = c.rotation;
    item.anchorTopLeft = c.anchorTopLeft;
    EXPECT_EQ(reachesContentArea(item, c.width, c.height, 480, 320, c.pixelsPerUnit), c.reaches) << c.what;
}

// The bar of 100 x 10 at x = -40 ends at 10 when flat but at -35 on end. At 45 or 135 degrees its
// bounding box reaches (50 + 5) * 0.707 = 38.9 from the centre, so from -30 to 8.9. At 135 degrees
// only that box gets in, and the answer is still true. No row closer than two units outside
// expects false.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ReachesContentArea,
    ::testing::Values(ReachCase{"in the middle", 240, 160, 20, 20, 0, false, 2, true},
                      ReachCase{"half a unit in past the left edge", -9.5f, 100, 20, 20, 0, false, 2, true},
                      ReachCase{"three units out past the left edge", -13, 100, 20, 20, 0, false, 2, false},
                      ReachCase{"half a unit in past the right edge", 489.5f, 100, 20, 20, 0, false, 2, true},
                      ReachCase{"three units out past the right edge", 493, 100, 20, 20, 0, false, 2, false},
                      ReachCase{"just in at the top", 240, -9.5f, 20, 20, 0, false, 1, true},
                      ReachCase{"out at the top", 240, -14, 20, 20, 0, false, 1, false},
                      ReachCase{"just in at the bottom", 240, 329.5f, 20, 20, 0, false, 1, true},
                      ReachCase{"out at the bottom", 240, 334, 20, 20, 0, false, 1, false},
                      // A bar standing upright out to the left, whose end reaches in once laid flat.
                      ReachCase{"a bar laid flat reaches in", -40, 160, 100, 10, 0, false, 2, true},
                      ReachCase{"the same bar on end does not", -40, 160, 100, 10, 90, false, 2, false},
                      ReachCase{"the same bar turned half way does", -40, 160, 100, 10, 180, false, 2, true},
                      // Beyond the top-left corner: only the turned bar's corner pokes in.
                      ReachCase{"a flat bar beyond the corner", -30, -30, 100, 10, 0, false, 2, false},
                      ReachCase{"the same bar at 45 degrees", -30, -30, 100, 10, 45, false, 2, true},
                      ReachCase{"the same bar at 135 degrees", -30, -30, 100, 10, 135, false, 2, true},
                      ReachCase{"far above, as most of a level is", 240, -3700, 390, 100, 0, false, 2, false},
                      ReachCase{"far below and turned", 300, 6300, 300, 75, 225, false, 2, false},
                      ReachCase{"a background hanging from the corner", 0, 0, 480, 320, 0, true, 2, true},
                      ReachCase{"a background hanging past the right edge", 482, 0, 480, 320, 0, true, 2, false}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return testing::caseName(info.param.what); });

TEST_F(ContentPictures, ObjectsOutOfSightAreNotDrawn) {
    // The view holds text, so a font has to be open before anything is drawn.
    const std::optional<std::string> fontPath = Fonts::findBoldFont();
    ASSERT_TRUE(fontPath.has_value());
    const Status opened = fonts.open(*fontPath);
    ASSERT_TRUE(opened) << opened.error();
    view.newImage("inside", "edged.png", 20, 12, 240, 160);
    // Upright it would end at x = 1; turned by 35 degrees it reaches about 11.6 units from its
    // centre, to x = 2.6.
    view.newImage("on the left edge", "edged.png", 20, 12, -9, 160).rotation = 35;
    view.newImage("far above", "edged.png", 20, 12, 240, -2000);
    view.newImage("far below, turned", "opaque.png", 300, 75, 240, 2000).rotation = 225;
    view.newImage("hidden", "edged.png", 20, 12, 100, 100).visible = false;
    view.newText("label", "42%", 20, Color{1, 1, 1}, 380, 30);
    view.newText("far away label", "gone", 20, Color{1, 1, 1}, 380, -500);

    const TargetKind kind{"ARGB8888", 2, SDL_PIXELFORMAT_ARGB8888};
    Canvas canvas(kind);
    ASSERT_TRUE(canvas.valid(kind)) << SDL_GetError();
    ContentRenderer content(canvas.renderer, assetDir, fonts);
    canvas.begin();
    content.drawContent(frame(), 2);
    EXPECT_EQ(content.drawnObjects(), 3);  // the two images in sight and the label
    // The object on the edge shows in the first column.
    const std::vector<uint32_t> pixels = canvas.read();
    int lit = 0;
    // Walks down column 0 of the 640 rows. The mask drops alpha, which is set on the black ground
    // as well. There is no backdrop, so light here can only come from the image on the left edge.
    for (int y = 0; y < 640; ++y) lit += (pixels[static_cast<size_t>(y) * canvas.width()] & 0xffffff) != 0;
    EXPECT_GT(lit, 0);
}

TEST_F(ContentPictures, PicturesAreMadeForWhatIsDrawnAgain) {
    view.newBackground("backdrop.png");
    view.newImage("turned", "edged.png", 60, 20, 300, 200).rotation = 35;
    view.newImage("stretched", "opaque.png", 90, 20, 240, 100);
    view.newImage("out of sight", "edged.png", 60, 20, 300, 2000).rotation = 35;
    const TargetKind kind{"ARGB8888", 2, SDL_PIXELFORMAT_ARGB8888};
    Canvas canvas(kind);
    ASSERT_TRUE(canvas.valid(kind)) << SDL_GetError();
    ContentRenderer content(canvas.renderer, assetDir, fonts);
    canvas.begin();
    content.drawContent(frame(), 2);
    // The first draw notes the three pictures in sight without making any. The image at y = 2000
    // is not counted, although it has the same file, size and angle as the turned one.
    EXPECT_EQ(content.preparedPictures(), 3u);
    EXPECT_EQ(content.readyPictures(), 0u);
    for (int i = 0; i < 3; ++i) content.drawContent(frame(), 2);
    EXPECT_EQ(content.preparedPictures(), 3u);
    EXPECT_EQ(content.readyPictures(), 3u);
}

TEST_F(ContentPictures, PicturesOfAnObjectThatKeepsTurningDoNotPileUp) {
    view.newBackground("backdrop.png");
    DisplayObject& spinner = view.newImage("spinner", "edged.png", 40, 20, 240, 160);
    const TargetKind kind{"ARGB8888", 2, SDL_PIXELFORMAT_ARGB8888};
    Canvas canvas(kind);
    ASSERT_TRUE(canvas.valid(kind)) << SDL_GetError();
    ContentRenderer content(canvas.renderer, assetDir, fonts);
    canvas.begin();
    // 300 steps of 1.5 degrees go past a full turn: step 240 faces the same way as step 0, but
    // long after that angle has been forgotten.
    for (int i = 0; i < 300; ++i) {
        spinner.rotation = i * 1.5f;
        content.drawContent(frame(), 2);
    }
    // No picture is made for an angle drawn once, and only three seconds' worth (90 frames) of
    // them are remembered.
    EXPECT_EQ(content.readyPictures(), 1u);
    // The 90 remembered frames, the backdrop and one to spare. The lower bound below stands for
    // the backdrop and the angle drawn last.
    EXPECT_LE(content.preparedPictures(), 92u);
    EXPECT_GE(content.preparedPictures(), 2u);
    spinner.visible = false;
    // 100 frames outlast the 90 for which an unused angle is remembered, so only the backdrop is
    // left.
    for (int i = 0; i < 100; ++i) content.drawContent(frame(), 2);
    EXPECT_EQ(content.preparedPictures(), 1u);
}

TEST_F(ContentPictures, WindowPictureHoldsTheContentUnchangedBetweenBlackBands) {
    view.newBackground("backdrop.png");
    view.newImage("object", "edged.png", 60, 20, 300, 200).rotation = 35;
    view.newImage("block", "opaque.png", 90, 20, 100, 100);

    // The window's drawing path: content into a 960 x 640 target, then into a 960 x 740 window.
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 960, 740, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(window, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 960, 640);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    std::vector<uint32_t> content(std::size_t{960} * 640), picture(std::size_t{960} * 740);
    {
        // The inner scope ends the ContentRenderer before the renderer it draws with is destroyed.
        ContentRenderer drawing(renderer, assetDir, fonts);
        for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
            // Something left over from an earlier frame must not show through.
            SDL_SetRenderDrawColor(renderer, 200, 100, 50, 255);
            // Fills the window, not the texture: the window is the current target at the start and
            // again after each round.
            SDL_RenderClear(renderer);
            SDL_SetRenderTarget(renderer, target);
            drawing.drawContent(frame(), 2);
            SDL_RenderFlush(renderer);
            // Must come before the target is switched back, as the read takes the current target.
            ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, content.data(), 960 * 4), 0);
            SDL_SetRenderTarget(renderer, nullptr);
            drawing.drawLetterboxed(target, frame(), letterboxFor(960, 740), 960, 740);
            SDL_RenderFlush(renderer);
            ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.data(), 960 * 4), 0);

            // 740 - 640 leaves 100 rows, 50 above and 50 below, so the content takes up rows 50 to
            // 689.
            const std::vector<uint32_t> box(picture.begin() + std::ptrdiff_t{50} * 960,
                                            picture.begin() + std::ptrdiff_t{690} * 960);
            std::string where;
            // Alpha is masked out, since the RGB888 window does not keep any.
            EXPECT_EQ(differences(box, content, 960, where, 0xffffff), 0) << where;
            // The first and last row of each band, at both ends and in the middle: a content box
            // off by one row would show up at 49 or 690.
            for (int y : {0, 49, 690, 739})
                for (int x : {0, 480, 959})
                    EXPECT_EQ(picture[static_cast<size_t>(y) * 960 + x] & 0xffffff, 0u) << "band at " << x << "," << y;
        }
    }
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(window);
}

}  // namespace
}  // namespace drift
