#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ad_client.h"
#include "platform/content_renderer.h"
#include "platform/frame_pacer.h"
#include "platform/letterbox.h"
#include "platform/virtual_clock.h"
#include "platform/window.h"

namespace drift {

namespace {

// The target texture holds the content area at twice its size, so texts and images stay sharp
// at the window's usual scale. It is also the faster choice on the software renderer: at the
// usual 960 pixels wide it is copied into the window unscaled, where a 480 x 320 target would need
// a smoothed doubling: about 0.8 ms a level frame here, against 0.5 ms at twice the size.
constexpr int targetScale = 2;

// Desktop keys stand in for a finger on one of the four side panels.
struct KeyPanel {
    SDL_Scancode key;
    float x, y;
};
constexpr float leftPanelX = 22, rightPanelX = 458, upperPanelY = 80, lowerPanelY = 240;
// Scancodes name key positions, so the keys sit in the same place on every keyboard layout.
constexpr KeyPanel keyPanels[] = {
    {SDL_SCANCODE_Q, leftPanelX, lowerPanelY},       // jump left
    {SDL_SCANCODE_E, rightPanelX, lowerPanelY},      // jump right
    {SDL_SCANCODE_A, leftPanelX, upperPanelY},       // move left
    {SDL_SCANCODE_D, rightPanelX, upperPanelY},      // move right
    {SDL_SCANCODE_LEFT, leftPanelX, upperPanelY},    // move left
    {SDL_SCANCODE_RIGHT, rightPanelX, upperPanelY},  // move right
};

const KeyPanel* panelFor(SDL_Scancode key) {
    for (const KeyPanel& panel : keyPanels)
        if (panel.key == key) return &panel;
    return nullptr;
}

// The content texture in the window's own pixel format is copied into the window without a
// conversion. On the software renderer a conversion between pixel layouts (RGBA8888 into an
// RGB888 window, say) costs more than all the rest of a frame.
uint32_t contentFormat(SDL_Window* window, SDL_Renderer* renderer) {
    const uint32_t windowFormat = SDL_GetWindowPixelFormat(window);
    SDL_RendererInfo info;
    if (SDL_BYTESPERPIXEL(windowFormat) == 4 && SDL_PIXELLAYOUT(windowFormat) == SDL_PACKEDLAYOUT_8888 &&
        SDL_GetRendererInfo(renderer, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == windowFormat) return windowFormat;
    return SDL_PIXELFORMAT_ARGB8888;
}

class SdlWindow : public GameWindow {
public:
    SdlWindow(std::string assetDir, const Fonts& fonts) : assetDir_(std::move(assetDir)), fonts_(fonts) {}

    ~SdlWindow() override {
        content_.reset();
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool start(const std::string& title, std::string& error) {
        // Touches come as finger events only, and the mouse as mouse events only, so one press
        // is never delivered twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        videoStarted_ = true;
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, defaultWindowWidth,
                                   defaultWindowHeight, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            error = std::string("cannot create the window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, static_cast<int>(Letterbox::contentWidth) / 2,
                                 static_cast<int>(Letterbox::contentHeight) / 2);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return false;
        }
        // Smooth scaling for the one copy of the content area into the window.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        return makeTextures(error);
    }

    bool poll(std::vector<InputEvent>& events) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, events);
        return open_;
    }

    bool present(const FrameContent& frame) override {
        if (!target_) {
            std::string error;
            if (!makeTextures(error)) return false;
            contentKnown_ = false;
        }
        // The content texture is drawn again only when something in it changed; the window only
        // when the content, the banner or the window itself did. A still screen costs nothing.
        const bool adsChanged =
            frame.ads != shownAds_ ||
            (frame.ads && (frame.ads->interstitialShown() != shownInterstitial_ ||
                           frame.ads->bannerShown() != shownBanner_ || frame.ads->bannerY() != shownBannerY_));
        const bool viewChanged = changes_.changedSince(frame.view);
        const bool contentChanged = !contentKnown_ || viewChanged || frame.fadeDarkness != shownDarkness_ || adsChanged;
        if (!contentChanged && !windowDirty_) return false;
        if (contentChanged) {
            SDL_SetRenderTarget(renderer_, target_);
            content_->drawContent(frame, static_cast<float>(targetScale));
            SDL_SetRenderTarget(renderer_, nullptr);
            contentKnown_ = true;
            shownDarkness_ = frame.fadeDarkness;
            shownAds_ = frame.ads;
            shownInterstitial_ = frame.ads && frame.ads->interstitialShown();
            shownBanner_ = frame.ads && frame.ads->bannerShown();
            shownBannerY_ = frame.ads ? frame.ads->bannerY() : 0;
        }
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        content_->drawLetterboxed(target_, frame, width, height);
        SDL_RenderPresent(renderer_);
        windowDirty_ = false;
        reportImageErrors();
        return true;
    }

    void setPanelKeys(bool active) override { panelKeys_ = active; }

    float visibleHeight() const override {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        return visibleHeightFor(width, height);
    }

    void waitForNextFrame() override {
        using Clock = std::chrono::steady_clock;
        const auto now = Clock::now().time_since_epoch();
        const uint64_t due = pacer_.nextDue(static_cast<uint64_t>(std::chrono::nanoseconds(now).count()));
        // One sleep to the due time, never a spin: the kernel wakes the thread within a small
        // fraction of a millisecond of it, well inside the frame's tolerance.
        std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(due)));
    }

private:
    enum class Source { None, Mouse, Finger, Key };

    bool makeTextures(std::string& error) {
        content_.reset();
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, contentFormat(window_, renderer_), SDL_TEXTUREACCESS_TARGET,
                                    static_cast<int>(Letterbox::contentWidth) * targetScale,
                                    static_cast<int>(Letterbox::contentHeight) * targetScale);
        if (!target_) {
            error = std::string("cannot create the content texture: ") + SDL_GetError();
            return false;
        }
        content_ = std::make_unique<ContentRenderer>(renderer_, assetDir_, fonts_);
        reportedImageErrors_ = 0;
        return true;
    }

    void reportImageErrors() {
        const std::vector<std::string>& errors = content_->imageErrors();
        for (; reportedImageErrors_ < errors.size(); ++reportedImageErrors_)
            std::fprintf(stderr, "driftblock: %s\n", errors[reportedImageErrors_].c_str());
    }

    Letterbox letterbox(int& width, int& height) const {
        SDL_GetWindowSize(window_, &width, &height);
        return letterboxFor(width, height);
    }

    void emitWindowPoint(std::vector<InputEvent>& events, TouchPhase phase, int x, int y) {
        int width = 0, height = 0;
        const Letterbox box = letterbox(width, height);
        const ContentPoint p = windowToContent(box, static_cast<float>(x), static_cast<float>(y));
        events.push_back(InputEvent{phase, p.x, p.y});
    }

    void emitFingerPoint(std::vector<InputEvent>& events, TouchPhase phase, float x, float y) {
        int width = 0, height = 0;
        const Letterbox box = letterbox(width, height);
        const ContentPoint p = fingerToContent(box, width, height, x, y);
        events.push_back(InputEvent{phase, p.x, p.y});
    }

    static InputEvent keyEvent(TouchPhase phase, const KeyPanel& panel) {
        return InputEvent{phase, panel.x, panel.y, InputEvent::Kind::PanelKey};
    }

    // The game takes one touch at a time: whichever of mouse, finger or key goes down first owns
    // the touch until it comes up, and the others are ignored meanwhile. A second key is the one
    // exception: it ends the held key's touch and starts its own, so quick key presses that
    // overlap still each give a push.
    void handle(const SDL_Event& event, std::vector<InputEvent>& events) {
        switch (event.type) {
            case SDL_QUIT: open_ = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (source_ != Source::None) break;
                source_ = Source::Mouse;
                emitWindowPoint(events, TouchPhase::Began, event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) break;
                emitWindowPoint(events, TouchPhase::Moved, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (source_ != Source::Mouse) break;
                source_ = Source::None;
                emitWindowPoint(events, TouchPhase::Ended, event.button.x, event.button.y);
                break;
            case SDL_FINGERDOWN:
                if (source_ != Source::None) break;
                source_ = Source::Finger;
                fingerId_ = event.tfinger.fingerId;
                emitFingerPoint(events, TouchPhase::Began, event.tfinger.x, event.tfinger.y);
                break;
            case SDL_FINGERMOTION:
                if (source_ != Source::Finger || event.tfinger.fingerId != fingerId_) break;
                emitFingerPoint(events, TouchPhase::Moved, event.tfinger.x, event.tfinger.y);
                break;
            case SDL_FINGERUP:
                if (source_ != Source::Finger || event.tfinger.fingerId != fingerId_) break;
                source_ = Source::None;
                emitFingerPoint(events, TouchPhase::Ended, event.tfinger.x, event.tfinger.y);
                break;
            case SDL_KEYDOWN: {
                if (event.key.repeat) break;
                const KeyPanel* panel = panelFor(event.key.keysym.scancode);
                if (!panel || !panelKeys_ || source_ == Source::Mouse || source_ == Source::Finger) break;
                if (source_ == Source::Key) events.push_back(keyEvent(TouchPhase::Ended, *heldKey_));
                source_ = Source::Key;
                heldKey_ = panel;
                events.push_back(keyEvent(TouchPhase::Began, *panel));
                break;
            }
            case SDL_KEYUP:
                if (source_ != Source::Key || event.key.keysym.scancode != heldKey_->key) break;
                source_ = Source::None;
                events.push_back(keyEvent(TouchPhase::Ended, *heldKey_));
                heldKey_ = nullptr;
                break;
            case SDL_WINDOWEVENT:
                // Uncovered, resized, shown again: the window needs its picture back, though
                // nothing in the content changed.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    windowDirty_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
                contentKnown_ = false;
                windowDirty_ = true;
                break;
            case SDL_RENDER_DEVICE_RESET:
                contentKnown_ = false;
                windowDirty_ = true;
                // Every texture lost its pixels with the graphics device; they are made again
                // before the next frame.
                content_.reset();
                if (target_) SDL_DestroyTexture(target_);
                target_ = nullptr;
                break;
            default: break;
        }
    }

    std::string assetDir_;
    const Fonts& fonts_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<ContentRenderer> content_;
    size_t reportedImageErrors_ = 0;
    bool videoStarted_ = false;
    bool open_ = true;

    Source source_ = Source::None;
    SDL_FingerID fingerId_ = 0;
    const KeyPanel* heldKey_ = nullptr;
    bool panelKeys_ = true;

    // Nanoseconds of the steady clock, which the sleep uses too.
    FramePacer pacer_{1000000000, VirtualClock::framesPerSecond};

    ViewChanges changes_;
    bool contentKnown_ = false;  ///< the content texture holds the last frame drawn
    bool windowDirty_ = true;    ///< the window must be drawn again even if the content did not change
    float shownDarkness_ = 0;
    const AdClient* shownAds_ = nullptr;
    bool shownInterstitial_ = false, shownBanner_ = false;
    float shownBannerY_ = 0;
};

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const std::string& title, const std::string& assetDir, const Fonts& fonts,
                                             std::string& error) {
    auto window = std::make_unique<SdlWindow>(assetDir, fonts);
    if (!window->start(title, error)) return nullptr;
    return window;
}

}  // namespace drift
