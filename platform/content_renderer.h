#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace drift {

class Fonts;
struct ContentPlacement;
struct DrawItem;
struct FrameContent;

/// True when the box of width x height content units centred on the item (hanging from its place
/// when anchored by the top-left corner), turned by its rotation about its centre, can put a pixel
/// into the content area of contentWidth x contentHeight drawn at pixelsPerUnit. The test allows
/// two pixels for the renderer's rounding, so it never drops an item that would show.
bool reachesContentArea(const DrawItem& item, float width, float height, float contentWidth, float contentHeight,
                        float pixelsPerUnit);

/// Draws frames with one SDL renderer: the content area of a frame (the window's target texture
/// and the screenshots both come from here, so they cannot differ) and the letterboxed window
/// picture around it. Keeps the textures of images and texts between frames.
///
/// Items that cannot reach the content area are not drawn at all. On the software renderer,
/// which scales and turns a texture on the CPU at every copy (even one that lands wholly off the
/// target), each image is also kept the way it is drawn: scaled to its pixel size and turned by
/// its angle exactly as the renderer would make it, in the target's pixel format, and split so
/// that only its see-through edges are blended. A frame then costs only plain copies, and its
/// pixels are the ones the renderer's own scaled and turned copies give.
class ContentRenderer {
public:
    /// A rectangle of a prepared picture, in its pixels, copied as it is or blended.
    struct Piece {
        int x = 0, y = 0, width = 0, height = 0;
        bool blend = false;
    };

    ContentRenderer(SDL_Renderer* renderer, std::string assetDir, const Fonts& fonts);
    ~ContentRenderer();
    ContentRenderer(const ContentRenderer&) = delete;
    ContentRenderer& operator=(const ContentRenderer&) = delete;

    /// Draws the content area of the frame into the renderer's current target at pixelsPerUnit
    /// target pixels per content unit: black, the items in order, the fade's darkness, the items
    /// over the fade, then the cover if there is one.
    void drawContent(const FrameContent& frame, float pixelsPerUnit);

    /// Draws the whole window picture into the renderer's current target of outputWidth x
    /// outputHeight pixels: black bands, the content texture copied once into the placement's
    /// rectangle, and the edge picture if there is one, centred horizontally on the window's
    /// bottom edge, in the band that the placement leaves free below the content. The content
    /// texture is opaque, so it is set to copy without blending.
    void drawLetterboxed(SDL_Texture* content, const FrameContent& frame, const ContentPlacement& placement,
                         int outputWidth, int outputHeight);

    /// Draws the same window picture straight into the renderer's current target (the window),
    /// without a content texture: the content area drawn at the window's own scale into the
    /// placement's rectangle, black bands, then the edge picture. Cheaper where a copy of the
    /// content texture costs more than it saves.
    void drawWindow(const FrameContent& frame, const ContentPlacement& placement, int outputWidth, int outputHeight);

    /// The image file under the asset directory as a texture, loaded on first use; null when it
    /// cannot be loaded (the reason is in imageErrors()).
    SDL_Texture* image(const std::string& file);
    /// One message for each image file that could not be loaded, naming the file, in the order
    /// they were first needed.
    const std::vector<std::string>& imageErrors() const { return imageErrors_; }

    /// Pictures and texts the last drawContent drew (those that could reach the content area).
    int drawnObjects() const { return drawnObjects_; }
    /// Pictures kept for the software renderer for later frames, made or seen once.
    size_t preparedPictures() const { return prepared_.size(); }
    /// Of those, the ones made and drawn from.
    size_t readyPictures() const;

private:
    using TextKey = std::tuple<std::string, int, uint8_t, uint8_t, uint8_t>;
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        float width = 0, height = 0;  ///< content units
        uint64_t lastFrame = 0;
    };
    struct Image {
        SDL_Texture* texture = nullptr;
        /// The texture's pixels in the texture's own format, kept on the software renderer to make
        /// the prepared pictures from.
        SDL_Surface* pixels = nullptr;
    };
    /// Image file, width and height in target pixels (as the renderer is given them), degrees,
    /// pixel format of the target.
    using PreparedKey = std::tuple<std::string, float, float, double, uint32_t>;
    /// An image as the software renderer draws it at one size and angle into one target format:
    /// pieces copied unscaled, offset from the whole-pixel corner of the rectangle. No pieces
    /// when nothing of the image shows.
    struct Prepared {
        /// Seen once and not made yet; made; could not be made (drawn the slow way).
        enum class State { Seen, Ready, Failed } state = State::Seen;
        SDL_Texture* plainTexture = nullptr;  ///< the picture for the pieces copied as they are
        SDL_Texture* blendTexture = nullptr;  ///< the picture for the blended pieces
        int dx = 0, dy = 0;
        std::vector<Piece> pieces;
        uint64_t lastFrame = 0;
    };

    /// The edge picture, if there is one, on the bottom edge of a window of outputWidth x outputHeight.
    void drawEdgePicture(const FrameContent& frame, const ContentPlacement& placement, int outputWidth,
                         int outputHeight);
    /// Fills the whole target with opaque black.
    void clearTarget();
    void drawItem(const FrameContent& frame, const DrawItem& item, float pixelsPerUnit);
    void drawImage(const FrameContent& frame, const DrawItem& item, float pixelsPerUnit);
    void drawText(const FrameContent& frame, const DrawItem& item, float pixelsPerUnit);
    /// Draws the image file into the rectangle (target pixels) turned by angle degrees; false
    /// when the image cannot be loaded.
    bool drawPicture(const std::string& file, const SDL_FRect& place, double angle);
    const TextTexture* text(const DrawItem& item);
    void dropUnusedTexts();
    const Image& imageEntry(const std::string& file);
    /// The prepared picture, made on its second use; null until then and when it cannot be made.
    const Prepared* prepared(const std::string& file, const Image& image, float width, float height, double angle);
    /// Makes the picture's textures and pieces.
    Prepared::State prepare(Prepared& entry, const Image& image, float width, float height, double angle);
    void dropUnusedPrepared();
    /// Pixel format of the renderer's current target when it is known and has four 8-bit channels; else 0.
    uint32_t targetFormat() const;

    SDL_Renderer* renderer_;
    std::string assetDir_;
    const Fonts& fonts_;
    bool software_ = false;
    uint32_t targetFormat_ = 0;  ///< of the target being drawn into; 0 when it is not known
    std::map<std::string, Image> images_;
    std::vector<std::string> imageErrors_;
    std::map<TextKey, TextTexture> texts_;
    std::map<PreparedKey, Prepared> prepared_;
    /// An opaque black picture of the target's size and format, to clear it with.
    struct Black {
        SDL_Texture* texture = nullptr;
        uint32_t format = 0;
        int width = 0, height = 0;
    } black_;
    uint64_t frame_ = 0;
    int drawnObjects_ = 0;
};

}  // namespace drift
