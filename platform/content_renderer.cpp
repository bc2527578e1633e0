#include "platform/content_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/det_math.h"
#include "platform/fonts.h"
#include "platform/image_files.h"
#include "platform/window.h"

namespace drift {

namespace {
constexpr float pi = 3.14159265f;
// A prepared picture left unused this many frames (three seconds) is let go, so objects that keep
// changing size or angle do not pile up copies.
constexpr uint64_t preparedKeepFrames = 90;

uint8_t channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The rectangle an item covers, in target pixels: centred on its place, or hanging from it when
// anchored by the top-left corner.
SDL_FRect placeOf(const DrawItem& item, float width, float height, float pixelsPerUnit) {
    const float left = item.anchorTopLeft ? item.x : item.x - width / 2;
    const float top = item.anchorTopLeft ? item.y : item.y - height / 2;
    return SDL_FRect{left * pixelsPerUnit, top * pixelsPerUnit, width * pixelsPerUnit, height * pixelsPerUnit};
}

// The renderer's own test for an angle that needs no turning.
bool wholeTurns(double angle) {
    return static_cast<int>(angle / 360) == angle / 360;
}

// The renderer cuts a rectangle's corner and size to whole pixels by dropping the fraction.
int wholePixels(float value) {
    return static_cast<int>(value);
}

const uint32_t* rowOf(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

// A copy of a 32-bit surface at width x height in the same format, smoothed as the software
// renderer smooths a scaled copy of a texture with linear scaling.
SDL_Surface* stretched(SDL_Surface* source, int width, int height) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, source->format->format);
    if (out && SDL_SoftStretchLinear(source, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

// A copy of a surface in another format (alpha kept, or made opaque), converted the way the
// renderer converts one, at the left of a canvas canvasWidth pixels wide (the columns past the
// picture stay transparent).
SDL_Surface* converted(SDL_Surface* source, uint32_t format, int canvasWidth) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, canvasWidth, source->h, 32, format);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    if (out && SDL_BlitSurface(source, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

// The upright picture the software renderer turns for a copy of width x height pixels: the
// texture's own pixels when they already have that size and an alpha channel, else a scaled copy
// in ARGB8888.
SDL_Surface* uprightForTurning(SDL_Surface* pixels, int width, int height, bool& owned) {
    const bool sameSize = pixels->w == width && pixels->h == height;
    if (sameSize && SDL_PIXELLAYOUT(pixels->format->format) == SDL_PACKEDLAYOUT_8888 && pixels->format->Amask) {
        owned = false;
        return pixels;
    }
    owned = true;
    SDL_Surface* scaled = sameSize ? pixels : stretched(pixels, width, height);
    if (!scaled) return nullptr;
    if (scaled->format->format == SDL_PIXELFORMAT_ARGB8888 && scaled != pixels) return scaled;
    SDL_Surface* out = converted(scaled, SDL_PIXELFORMAT_ARGB8888, width);
    if (scaled != pixels) SDL_FreeSurface(scaled);
    return out;
}

// The smallest rectangle inside area that holds every pixel of the picture that is not fully
// transparent (every pixel, for a picture without alpha); empty when there is none.
SDL_Rect visiblePart(const SDL_Surface* picture, SDL_Rect area) {
    const uint32_t alphaMask = picture->format->Amask;
    int minX = area.x + area.w, minY = area.y + area.h, maxX = -1, maxY = -1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint32_t* row = rowOf(picture, y);
        for (int x = area.x; x < area.x + area.w; ++x)
            if (alphaMask == 0 || (row[x] & alphaMask) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    }
    if (maxX < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The picture turned as the software renderer turns it, cut to the pixels it covers (null when
// none shows), with the offset of its corner from the rectangle's whole-pixel corner. It is the
// renderer's own turning: one copy with the same size, centre and angle into an empty canvas with
// blending off, so the canvas receives the turned pixels unchanged. False on failure.
bool turned(SDL_Surface* upright, float width, float height, double angle, SDL_Surface*& out, int& dx, int& dy) {
    out = nullptr;
    const int side = static_cast<int>(std::ceil(std::hypot(upright->w, upright->h))) + 4;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, upright->format->format);
    if (!canvas) return false;
    const int left = (side - upright->w) / 2, top = (side - upright->h) / 2;
    bool ok = false;
    if (SDL_Renderer* painter = SDL_CreateSoftwareRenderer(canvas)) {
        if (SDL_Texture* texture = SDL_CreateTextureFromSurface(painter, upright)) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            const SDL_FRect place{static_cast<float>(left), static_cast<float>(top), width, height};
            ok = SDL_RenderCopyExF(painter, texture, nullptr, &place, angle, nullptr, SDL_FLIP_NONE) == 0 &&
                 SDL_RenderFlush(painter) == 0;
            SDL_DestroyTexture(texture);
        }
        SDL_DestroyRenderer(painter);
    }
    // Outside the turned picture the canvas keeps its transparent zero, which blends to nothing.
    const SDL_Rect covered = ok ? visiblePart(canvas, SDL_Rect{0, 0, side, side}) : SDL_Rect{0, 0, 0, 0};
    if (covered.w > 0) {
        out = SDL_CreateRGBSurfaceWithFormat(0, covered.w, covered.h, 32, canvas->format->format);
        SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
        SDL_Rect from = covered;
        if (!out || SDL_BlitSurface(canvas, &from, out, nullptr) != 0) {
            if (out) SDL_FreeSurface(out);
            out = nullptr;
            ok = false;
        }
        dx = covered.x - left;
        dy = covered.y - top;
    }
    SDL_FreeSurface(canvas);
    return ok;
}

// The largest rectangle of wholly opaque pixels, found row by row over the heights of the opaque
// columns ending in each row.
SDL_Rect largestOpaqueRectangle(const SDL_Surface* picture, int width) {
    const uint32_t alphaMask = picture->format->Amask;
    std::vector<int> heights(width + 1, 0), stack;
    stack.reserve(width + 1);
    SDL_Rect best{0, 0, 0, 0};
    long bestArea = 0;
    for (int y = 0; y < picture->h; ++y) {
        const uint32_t* row = rowOf(picture, y);
        for (int x = 0; x < width; ++x) heights[x] = (row[x] & alphaMask) == alphaMask ? heights[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            while (!stack.empty() && heights[stack.back()] >= heights[x]) {
                const int height = heights[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(height) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = SDL_Rect{left, y - height + 1, x - left, height};
                }
            }
            stack.push_back(x);
        }
    }
    return best;
}

// How a picture width pixels wide is copied. A blend of an opaque pixel gives that pixel and a
// blend of a transparent one gives nothing, so the largest opaque rectangle of a blended picture
// is copied plainly (several times faster on the software renderer) and only the strips around
// it are blended, each cut to what shows: the same picture as one blended copy.
std::vector<ContentRenderer::Piece> piecesOf(const SDL_Surface* picture, int width, bool blends) {
    using Piece = ContentRenderer::Piece;
    if (!blends || picture->format->Amask == 0) return {Piece{0, 0, width, picture->h, false}};
    std::vector<Piece> pieces;
    const SDL_Rect core = largestOpaqueRectangle(picture, width);
    // A small core saves less than its extra copies cost.
    constexpr int smallestCore = 1024;
    const SDL_Rect whole{0, 0, width, picture->h};
    if (core.w * core.h < smallestCore) {
        const SDL_Rect shown = visiblePart(picture, whole);
        if (shown.w > 0) pieces.push_back(Piece{shown.x, shown.y, shown.w, shown.h, true});
        return pieces;
    }
    pieces.push_back(Piece{core.x, core.y, core.w, core.h, false});
    const SDL_Rect strips[] = {{0, 0, whole.w, core.y},
                               {0, core.y + core.h, whole.w, whole.h - core.y - core.h},
                               {0, core.y, core.x, core.h},
                               {core.x + core.w, core.y, whole.w - core.x - core.w, core.h}};
    for (const SDL_Rect& strip : strips) {
        if (strip.w <= 0 || strip.h <= 0) continue;
        const SDL_Rect shown = visiblePart(picture, strip);
        if (shown.w > 0) pieces.push_back(Piece{shown.x, shown.y, shown.w, shown.h, true});
    }
    return pieces;
}
}  // namespace

bool reachesContentArea(const DrawItem& item, float width, float height, float contentWidth, float contentHeight,
                        float pixelsPerUnit) {
    const float left = item.anchorTopLeft ? item.x : item.x - width / 2;
    const float top = item.anchorTopLeft ? item.y : item.y - height / 2;
    const float centreX = left + width / 2, centreY = top + height / 2;
    const float angle = item.rotation * pi / 180.0f;
    const float c = std::fabs(detCos(angle)), s = std::fabs(detSin(angle));
    const float halfWidth = (width * c + height * s) / 2, halfHeight = (width * s + height * c) / 2;
    const float margin = 2.0f / std::max(pixelsPerUnit, 1e-3f);
    return centreX + halfWidth + margin > 0 && centreX - halfWidth - margin < contentWidth &&
           centreY + halfHeight + margin > 0 && centreY - halfHeight - margin < contentHeight;
}

ContentRenderer::ContentRenderer(SDL_Renderer* renderer, std::string assetDir, const Fonts& fonts)
    : renderer_(renderer), assetDir_(std::move(assetDir)), fonts_(fonts) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

ContentRenderer::~ContentRenderer() {
    for (auto& [file, entry] : images_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        if (entry.pixels) SDL_FreeSurface(entry.pixels);
    }
    for (auto& [key, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (black_.texture) SDL_DestroyTexture(black_.texture);
    for (auto& [key, entry] : prepared_) {
        if (entry.plainTexture) SDL_DestroyTexture(entry.plainTexture);
        if (entry.blendTexture) SDL_DestroyTexture(entry.blendTexture);
    }
}

SDL_Texture* ContentRenderer::image(const std::string& file) {
    return imageEntry(file).texture;
}

const ContentRenderer::Image& ContentRenderer::imageEntry(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    // A full path names its file as it is (a level's own picture); anything else is under assets/.
    const std::string path = !file.empty() && file.front() == '/' ? file : assetDir_ + "/" + file;
    Image entry;
    std::string error;
    if (SDL_Surface* surface = readImageFile(path, error)) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (entry.texture) {
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            uint32_t format = 0;
            if (software_ && SDL_QueryTexture(entry.texture, &format, nullptr, nullptr, nullptr) == 0 &&
                SDL_BYTESPERPIXEL(format) == 4) {
                // The same conversion the texture's pixels went through. Without it (out of
                // memory, say) the image is drawn the slow way.
                entry.pixels = SDL_ConvertSurfaceFormat(surface, format, 0);
                if (entry.pixels) SDL_SetSurfaceBlendMode(entry.pixels, SDL_BLENDMODE_NONE);
            }
        } else {
            imageErrors_.push_back("cannot make a texture of image " + path + ": " + SDL_GetError());
        }
        SDL_FreeSurface(surface);
    } else {
        imageErrors_.push_back(error);
    }
    // A failure is remembered too, so a broken file costs one attempt and not one per frame.
    return images_.emplace(file, entry).first->second;
}

uint32_t ContentRenderer::targetFormat() const {
    uint32_t format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        if (SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr) != 0) format = SDL_PIXELFORMAT_UNKNOWN;
    } else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
        format = SDL_GetWindowPixelFormat(window);
    }
    // Only the 8-bit channel layouts convert without loss.
    const bool usable = SDL_BYTESPERPIXEL(format) == 4 && SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888;
    return usable ? format : static_cast<uint32_t>(SDL_PIXELFORMAT_UNKNOWN);
}

void ContentRenderer::drawContent(const FrameContent& frame, float pixelsPerUnit) {
    ++frame_;
    drawnObjects_ = 0;
    targetFormat_ = targetFormat();
    clearTarget();

    for (const DrawItem& item : frame.items) drawItem(frame, item, pixelsPerUnit);
    const uint8_t darkness = channel(frame.fadeDarkness);
    if (darkness > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, darkness);
        const SDL_FRect all{0, 0, frame.width * pixelsPerUnit, frame.height * pixelsPerUnit};
        SDL_RenderFillRectF(renderer_, &all);
    }
    for (const DrawItem& item : frame.overFade) drawItem(frame, item, pixelsPerUnit);
    dropUnusedTexts();
    dropUnusedPrepared();

    if (frame.cover) {
        const SDL_FRect all{0, 0, frame.width * pixelsPerUnit, frame.height * pixelsPerUnit};
        drawPicture(*frame.cover, all, 0);
    }
}

void ContentRenderer::clearTarget() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    int width = 0, height = 0;
    if (software_ && target && targetFormat_ != SDL_PIXELFORMAT_UNKNOWN &&
        SDL_QueryTexture(target, nullptr, nullptr, &width, &height) == 0) {
        // The software renderer clears with streaming stores, which push the whole target out of
        // the cache, so that every copy into it afterwards waits on memory. A copy of a black
        // picture clears it through the cache instead.
        if (!black_.texture || black_.format != targetFormat_ || black_.width != width || black_.height != height) {
            if (black_.texture) SDL_DestroyTexture(black_.texture);
            black_ = Black{nullptr, targetFormat_, width, height};
            // An odd width keeps the copy off the streaming stores (see prepare()).
            if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width | 1, height, 32, targetFormat_)) {
                SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
                black_.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                if (black_.texture) SDL_SetTextureBlendMode(black_.texture, SDL_BLENDMODE_NONE);
                SDL_FreeSurface(surface);
            }
        }
        const SDL_Rect all{0, 0, width, height};
        if (black_.texture && SDL_RenderCopy(renderer_, black_.texture, &all, &all) == 0) return;
    }
    SDL_RenderClear(renderer_);
}

void ContentRenderer::drawItem(const FrameContent& frame, const DrawItem& item, float pixelsPerUnit) {
    if (item.kind == DrawItem::Kind::Picture) drawImage(frame, item, pixelsPerUnit);
    else drawText(frame, item, pixelsPerUnit);
}

void ContentRenderer::drawImage(const FrameContent& frame, const DrawItem& item, float pixelsPerUnit) {
    if (!item.file || item.file->empty()) return;
    // Most of a level lies far above or below the screen at any moment.
    if (!reachesContentArea(item, item.width, item.height, frame.width, frame.height, pixelsPerUnit)) return;
    if (drawPicture(*item.file, placeOf(item, item.width, item.height, pixelsPerUnit), item.rotation)) ++drawnObjects_;
}

bool ContentRenderer::drawPicture(const std::string& file, const SDL_FRect& place, double angle) {
    const Image& image = imageEntry(file);
    if (!image.texture) return false;
    if (image.pixels) {
        if (const Prepared* picture = prepared(file, image, place.w, place.h, angle)) {
            const int left = wholePixels(place.x) + picture->dx, top = wholePixels(place.y) + picture->dy;
            for (const Piece& piece : picture->pieces) {
                const SDL_Rect from{piece.x, piece.y, piece.width, piece.height};
                const SDL_Rect to{left + piece.x, top + piece.y, piece.width, piece.height};
                SDL_RenderCopy(renderer_, piece.blend ? picture->blendTexture : picture->plainTexture, &from, &to);
            }
            return true;
        }
    }
    // SDL turns clockwise for positive angles, as the display list does; about the rectangle's centre.
    SDL_RenderCopyExF(renderer_, image.texture, nullptr, &place, angle, nullptr, SDL_FLIP_NONE);
    return true;
}

const ContentRenderer::Prepared* ContentRenderer::prepared(const std::string& file, const Image& image, float width,
                                                           float height, double angle) {
    // Pictures larger than any the game draws are left to the renderer.
    constexpr float largestSide = 4096;
    if (!(width <= largestSide && height <= largestSide)) return nullptr;
    auto [it, firstUse] = prepared_.try_emplace(PreparedKey{file, width, height, angle, targetFormat_});
    Prepared& entry = it->second;
    entry.lastFrame = frame_;
    // A picture is made on its second use only: an object that keeps turning or changing size
    // would only pay for pictures it never uses again.
    if (firstUse) return nullptr;
    if (entry.state == Prepared::State::Seen) entry.state = prepare(entry, image, width, height, angle);
    return entry.state == Prepared::State::Ready ? &entry : nullptr;
}

ContentRenderer::Prepared::State ContentRenderer::prepare(Prepared& entry, const Image& image, float width,
                                                          float height, double angle) {
    using State = Prepared::State;
    const int w = wholePixels(width), h = wholePixels(height);
    // The renderer draws nothing of an image under one pixel wide or high.
    if (w <= 0 || h <= 0) return State::Ready;

    SDL_Surface* picture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (wholeTurns(angle)) {
        picture = w == image.pixels->w && h == image.pixels->h ? image.pixels : stretched(image.pixels, w, h);
        if (!picture) return State::Failed;
        SDL_GetTextureBlendMode(image.texture, &blend);
    } else {
        // A turned picture always blends: its corners are see-through.
        bool owned = false;
        SDL_Surface* upright = uprightForTurning(image.pixels, w, h, owned);
        if (!upright) return State::Failed;
        const bool ok = turned(upright, width, height, angle, picture, entry.dx, entry.dy);
        if (owned) SDL_FreeSurface(upright);
        if (!ok) return State::Failed;
        if (!picture) return State::Ready;  // nothing of it shows
    }

    entry.pieces = piecesOf(picture, picture->w, blend == SDL_BLENDMODE_BLEND);
    bool ok = true;
    for (const bool blended : {false, true}) {
        if (std::none_of(entry.pieces.begin(), entry.pieces.end(), [&](const Piece& p) { return p.blend == blended; }))
            continue;
        // Plain pieces are copied in the target's own format, which needs no conversion at each
        // copy; blended ones keep the picture's format, so the blend is the one the renderer
        // would do with the original.
        const uint32_t format =
            !blended && targetFormat_ != SDL_PIXELFORMAT_UNKNOWN ? targetFormat_ : picture->format->format;
        // SDL copies rows that are a multiple of 16 bytes long with streaming stores, which miss
        // the cache and are several times slower here than a plain copy; an odd width in pixels
        // avoids them.
        SDL_Texture* texture = nullptr;
        if (SDL_Surface* copy = converted(picture, format, picture->w | 1)) {
            texture = SDL_CreateTextureFromSurface(renderer_, copy);
            SDL_FreeSurface(copy);
        }
        if (texture) SDL_SetTextureBlendMode(texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        (blended ? entry.blendTexture : entry.plainTexture) = texture;
        ok = ok && texture;
    }
    if (picture != image.pixels) SDL_FreeSurface(picture);
    if (ok) return State::Ready;
    // Without its copies (out of memory, say) the image is drawn the slow way.
    if (entry.plainTexture) SDL_DestroyTexture(entry.plainTexture);
    if (entry.blendTexture) SDL_DestroyTexture(entry.blendTexture);
    entry.plainTexture = entry.blendTexture = nullptr;
    entry.pieces.clear();
    return State::Failed;
}

size_t ContentRenderer::readyPictures() const {
    return static_cast<size_t>(std::count_if(prepared_.begin(), prepared_.end(), [](const auto& entry) {
        return entry.second.state == Prepared::State::Ready;
    }));
}

void ContentRenderer::dropUnusedPrepared() {
    for (auto it = prepared_.begin(); it != prepared_.end();) {
        if (it->second.lastFrame + preparedKeepFrames < frame_) {
            if (it->second.plainTexture) SDL_DestroyTexture(it->second.plainTexture);
            if (it->second.blendTexture) SDL_DestroyTexture(it->second.blendTexture);
            it = prepared_.erase(it);
        } else {
            ++it;
        }
    }
}

void ContentRenderer::drawText(const FrameContent& frame, const DrawItem& item, float pixelsPerUnit) {
    const TextTexture* entry = text(item);
    if (!entry || !entry->texture) return;
    if (!reachesContentArea(item, entry->width, entry->height, frame.width, frame.height, pixelsPerUnit)) return;
    ++drawnObjects_;
    const SDL_FRect place = placeOf(item, entry->width, entry->height, pixelsPerUnit);
    SDL_RenderCopyExF(renderer_, entry->texture, nullptr, &place, item.rotation, nullptr, SDL_FLIP_NONE);
}

const ContentRenderer::TextTexture* ContentRenderer::text(const DrawItem& item) {
    if (!item.text || item.text->empty()) return nullptr;
    TextKey key{*item.text, item.fontSize, channel(item.color.r), channel(item.color.g), channel(item.color.b)};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture entry;
        if (SDL_Surface* surface =
                fonts_.render(*item.text, item.fontSize, std::get<2>(key), std::get<3>(key), std::get<4>(key))) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w / Fonts::pixelsPerUnit;
            entry.height = surface->h / Fonts::pixelsPerUnit;
            SDL_FreeSurface(surface);
            if (entry.texture) SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
        it = texts_.emplace(std::move(key), entry).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
}

void ContentRenderer::dropUnusedTexts() {
    // A text that changed (a counter, say) leaves its old texture behind; keep only what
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

void ContentRenderer::drawLetterboxed(SDL_Texture* content, const FrameContent& frame, const ContentPlacement& box,
                                      int outputWidth, int outputHeight) {
    targetFormat_ = targetFormat();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    const SDL_Rect area{box.x, box.y, box.width, box.height};
    if (content && software_) {
        // Only the bands need black: the content covers the rest. (Other renderers are cleared
        // whole, as they expect at the start of a frame.)
        const int width = std::max(outputWidth, 1), height = std::max(outputHeight, 1);
        const SDL_Rect bands[] = {{0, 0, width, box.y},
                                  {0, box.y + box.height, width, height - box.y - box.height},
                                  {0, box.y, box.x, box.height},
                                  {box.x + box.width, box.y, width - box.x - box.width, box.height}};
        for (const SDL_Rect& band : bands)
            if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer_, &band);
    } else {
        SDL_RenderClear(renderer_);
    }
    if (content) {
        // Every pixel of the content is opaque, so a plain copy gives the same picture as a blend.
        SDL_SetTextureBlendMode(content, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, content, nullptr, &area);
    }

    drawEdgePicture(frame, box, outputWidth, outputHeight);
}

void ContentRenderer::drawWindow(const FrameContent& frame, const ContentPlacement& box, int outputWidth,
                                 int outputHeight) {
    // The letterboxed rectangle is the viewport of the content, which also keeps whatever lies past
    // the content's edges out of the bands. The content's clear blackens the bands as well: a
    // clear ignores the viewport.
    const SDL_Rect area{box.x, box.y, box.width, box.height};
    SDL_RenderSetViewport(renderer_, &area);
    drawContent(frame, box.scale);
    SDL_RenderSetViewport(renderer_, nullptr);
    drawEdgePicture(frame, box, outputWidth, outputHeight);
}

void ContentRenderer::drawEdgePicture(const FrameContent& frame, const ContentPlacement& box, int outputWidth,
                                      int outputHeight) {
    if (frame.edgePicture) {
        if (image(*frame.edgePicture)) {
            // The picture stays on the window's bottom edge, placed anew for the window's size in
            // every frame, so a resize never leaves it where the content now is. The placement
            // keeps a band below the content for it, so there it covers nothing of the content. Its
            // edges are rounded to whole pixels so that it ends exactly on the window's last row.
            // It lies outside the content area, and so outside the fade, which darkens the content
            // alone.
            const int height = std::max(outputHeight, 1);
            const int width = static_cast<int>(std::lround(frame.edgeWidth * box.scale));
            // Where rounding left the band a pixel short, the picture is a pixel shorter, never on
            // the content.
            const int rows =
                std::min(static_cast<int>(std::lround(frame.edgeHeight * box.scale)), height - box.y - box.height);
            const int left = (std::max(outputWidth, 1) - width) / 2;  // centred on a whole pixel
            const SDL_FRect place{static_cast<float>(left), static_cast<float>(height - rows),
                                  static_cast<float>(width), static_cast<float>(rows)};
            drawPicture(*frame.edgePicture, place, 0);
        }
    }
}

Status saveScreenshot(const FrameContent& frame, const std::string& assetDir, const Fonts& fonts,
                      const std::string& file) {
    const int width = static_cast<int>(frame.width);
    const int height = static_cast<int>(frame.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Status::failure(std::string("cannot make a picture surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Status failed = Status::failure(std::string("cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return failed;
    }
    std::vector<std::string> imageErrors;
    {
        ContentRenderer content(renderer, assetDir, fonts);
        content.drawContent(frame, 1.0f);
        SDL_RenderFlush(renderer);
        imageErrors = content.imageErrors();
    }
    SDL_DestroyRenderer(renderer);

    Status saved;
    if (!imageErrors.empty()) {
        // A picture with an image missing is not the frame that was asked for.
        saved = Status::failure(imageErrors.front());
    } else {
        saved = writePngFile(surface, file);
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace drift
