#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace drift {

class Fonts;
class DisplayObject;
struct FrameContent;

/// Draws frames with one SDL renderer: the content area of a frame (the window's target texture
/// and the screenshots both come from here, so they cannot differ) and the letterboxed window
/// picture around it. Keeps the textures of images and texts between frames.
class ContentRenderer {
public:
    ContentRenderer(SDL_Renderer* renderer, std::string assetDir, const Fonts& fonts);
    ~ContentRenderer();
    ContentRenderer(const ContentRenderer&) = delete;
    ContentRenderer& operator=(const ContentRenderer&) = delete;

    /// Draws the 480 x 320 content area of the frame into the renderer's current target at
    /// pixelsPerUnit target pixels per content unit: black, the view's visible objects in order
    /// (shapes are never drawn), the fade's darkness, then the interstitial if it is shown.
    void drawContent(const FrameContent& frame, float pixelsPerUnit);

    /// Draws the whole window picture into the renderer's current target of outputWidth x
    /// outputHeight pixels: black bands, the content texture copied once into the letterboxed
    /// rectangle, and the banner if it is shown, centred horizontally with its top edge at the
    /// banner's y (content units from the top of the visible screen), lifted back into the window
    /// when that would put it below the bottom edge.
    void drawLetterboxed(SDL_Texture* content, const FrameContent& frame, int outputWidth, int outputHeight);

    /// The image file under the asset directory as a texture, loaded on first use; null when it
    /// cannot be loaded (the reason is in imageErrors()).
    SDL_Texture* image(const std::string& file);
    /// One message for each image file that could not be loaded, naming the file, in the order
    /// they were first needed.
    const std::vector<std::string>& imageErrors() const { return imageErrors_; }

private:
    using TextKey = std::tuple<std::string, int, uint8_t, uint8_t, uint8_t>;
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        float width = 0, height = 0;  ///< content units
        uint64_t lastFrame = 0;
    };

    void drawImage(const DisplayObject& object, float pixelsPerUnit);
    void drawText(const DisplayObject& object, float pixelsPerUnit);
    const TextTexture* text(const DisplayObject& object);
    void dropUnusedTexts();

    SDL_Renderer* renderer_;
    std::string assetDir_;
    const Fonts& fonts_;
    std::map<std::string, SDL_Texture*> images_;
    std::vector<std::string> imageErrors_;
    std::map<TextKey, TextTexture> texts_;
    uint64_t frame_ = 0;
};

}  // namespace drift
