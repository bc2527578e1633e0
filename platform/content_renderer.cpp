#include "platform/content_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/ad_client.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/letterbox.h"
#include "platform/window.h"

namespace drift {

namespace {
constexpr const char* bannerFile = "adBanner.png";
constexpr const char* interstitialFile = "adInterstitial.png";

uint8_t channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The rectangle an object covers, in target pixels: centred on its place, or hanging from it
// when anchored by the top-left corner.
SDL_FRect placeOf(const DisplayObject& object, float width, float height, float pixelsPerUnit) {
    const float left = object.anchorTopLeft ? object.x : object.x - width / 2;
    const float top = object.anchorTopLeft ? object.y : object.y - height / 2;
    return SDL_FRect{left * pixelsPerUnit, top * pixelsPerUnit, width * pixelsPerUnit, height * pixelsPerUnit};
}
}  // namespace

ContentRenderer::ContentRenderer(SDL_Renderer* renderer, std::string assetDir, const Fonts& fonts)
    : renderer_(renderer), assetDir_(std::move(assetDir)), fonts_(fonts) {}

ContentRenderer::~ContentRenderer() {
    for (auto& [file, texture] : images_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [key, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* ContentRenderer::image(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    const std::string path = assetDir_ + "/" + file;
    SDL_Texture* texture = nullptr;
    if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture)
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        else
            imageErrors_.push_back("cannot make a texture of image " + path + ": " + SDL_GetError());
    } else {
        imageErrors_.push_back("cannot load image " + path + ": " + IMG_GetError());
    }
    // A failure is remembered too, so a broken file costs one attempt and not one per frame.
    images_[file] = texture;
    return texture;
}

void ContentRenderer::drawContent(const FrameContent& frame, float pixelsPerUnit) {
    ++frame_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    if (frame.view) {
        for (const auto& owned : frame.view->objects()) {
            const DisplayObject& object = *owned;
            if (!object.visible || object.removed) continue;
            if (object.kind == ObjectKind::Image)
                drawImage(object, pixelsPerUnit);
            else if (object.kind == ObjectKind::Text)
                drawText(object, pixelsPerUnit);
        }
    }
    dropUnusedTexts();

    const uint8_t darkness = channel(frame.fadeDarkness);
    if (darkness > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, darkness);
        const SDL_FRect all{0, 0, Letterbox::contentWidth * pixelsPerUnit, Letterbox::contentHeight * pixelsPerUnit};
        SDL_RenderFillRectF(renderer_, &all);
    }

    if (frame.ads && frame.ads->interstitialShown()) {
        if (SDL_Texture* texture = image(interstitialFile)) {
            const SDL_FRect all{0, 0, Letterbox::contentWidth * pixelsPerUnit, Letterbox::contentHeight * pixelsPerUnit};
            SDL_RenderCopyF(renderer_, texture, nullptr, &all);
        }
    }
}

void ContentRenderer::drawImage(const DisplayObject& object, float pixelsPerUnit) {
    if (object.imageFile.empty()) return;
    SDL_Texture* texture = image(object.imageFile);
    if (!texture) return;
    const SDL_FRect place = placeOf(object, object.width, object.height, pixelsPerUnit);
    // SDL turns clockwise for positive angles, as the display list does; about the rectangle's centre.
    SDL_RenderCopyExF(renderer_, texture, nullptr, &place, object.rotation, nullptr, SDL_FLIP_NONE);
}

void ContentRenderer::drawText(const DisplayObject& object, float pixelsPerUnit) {
    const TextTexture* entry = text(object);
    if (!entry || !entry->texture) return;
    const SDL_FRect place = placeOf(object, entry->width, entry->height, pixelsPerUnit);
    SDL_RenderCopyExF(renderer_, entry->texture, nullptr, &place, object.rotation, nullptr, SDL_FLIP_NONE);
}

const ContentRenderer::TextTexture* ContentRenderer::text(const DisplayObject& object) {
    if (object.text().empty()) return nullptr;
    TextKey key{object.text(), object.fontSize, channel(object.color.r), channel(object.color.g),
                channel(object.color.b)};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture entry;
        if (TTF_Font* font = fonts_.font(object.fontSize)) {
            const SDL_Color color{std::get<2>(key), std::get<3>(key), std::get<4>(key), 255};
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, object.text().c_str(), color)) {
                entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                // The font is opened at twice its size: half the pixels are one content unit.
                entry.width = surface->w / 2.0f;
                entry.height = surface->h / 2.0f;
                SDL_FreeSurface(surface);
                if (entry.texture) SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            }
        }
        it = texts_.emplace(std::move(key), entry).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
}

void ContentRenderer::dropUnusedTexts() {
    // A text that changed (the percentage, say) leaves its old texture behind; keep only what
    // this frame drew.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastFrame != frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void ContentRenderer::drawLetterboxed(SDL_Texture* content, const FrameContent& frame, int outputWidth,
                                      int outputHeight) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Letterbox box = letterboxFor(outputWidth, outputHeight);
    const SDL_Rect area{box.x, box.y, box.width, box.height};
    if (content) SDL_RenderCopy(renderer_, content, nullptr, &area);

    if (frame.ads && frame.ads->bannerShown()) {
        if (SDL_Texture* texture = image(bannerFile)) {
            // The visible screen starts at the window's top edge, not at the content area's. The
            // edges are rounded to whole pixels so a banner placed at the visible height minus its
            // own height ends exactly on the window's last row.
            const float top = frame.ads->bannerY() * box.scale;
            const int width = static_cast<int>(std::lround(AdClient::bannerWidth * box.scale));
            const int topRow = static_cast<int>(std::lround(top));
            const int bottomRow = static_cast<int>(std::lround(top + AdClient::bannerHeight * box.scale));
            // A window made smaller after the banner was placed would push it out of sight; it
            // then sits on the window's bottom edge instead.
            const int lift = std::max(bottomRow - std::max(outputHeight, 1), 0);
            const SDL_Rect place{(std::max(outputWidth, 1) - width) / 2, topRow - lift, width, bottomRow - topRow};
            SDL_RenderCopy(renderer_, texture, nullptr, &place);
        }
    }
}

bool saveScreenshot(const FrameContent& frame, const std::string& assetDir, const Fonts& fonts,
                    const std::string& file, std::string& error) {
    const int width = static_cast<int>(Letterbox::contentWidth);
    const int height = static_cast<int>(Letterbox::contentHeight);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a picture surface: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    std::vector<std::string> imageErrors;
    {
        ContentRenderer content(renderer, assetDir, fonts);
        content.drawContent(frame, 1.0f);
        SDL_RenderFlush(renderer);
        imageErrors = content.imageErrors();
    }
    SDL_DestroyRenderer(renderer);

    bool ok = false;
    if (!imageErrors.empty()) {
        // A picture with an image missing is not the frame that was asked for.
        error = imageErrors.front();
    } else if (IMG_SavePNG(surface, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
    } else {
        ok = true;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace drift
