#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/content_renderer.h"
#include "platform/cursor_hider.h"
#include "platform/destroyed_window.h"
#include "platform/image_files.h"
#include "platform/warnings.h"
#include "platform/window.h"

namespace drift {

namespace {

// The target texture holds the content area at twice its size, so texts and images stay sharp
// at the window's usual scale. It is also the faster choice on the software renderer: at the
// usual 960 pixels wide it is copied into the window unscaled, where a 480 x 320 target would need
// a smoothed doubling: about 0.8 ms a level frame here, against 0.5 ms at twice the size.
constexpr int targetScale = 2;

struct KeyAction {
    SDL_Scancode key;
    Action action;
};
// Scancodes name key positions, so the keys sit in the same place on every keyboard layout.
constexpr KeyAction keyActions[] = {
    {SDL_SCANCODE_Q, Action::JumpLeft},  {SDL_SCANCODE_E, Action::JumpRight},   {SDL_SCANCODE_A, Action::MoveLeft},
    {SDL_SCANCODE_D, Action::MoveRight}, {SDL_SCANCODE_LEFT, Action::MoveLeft}, {SDL_SCANCODE_RIGHT, Action::MoveRight},
    {SDL_SCANCODE_ESCAPE, Action::Back}, {SDL_SCANCODE_AC_BACK, Action::Back},  {SDL_SCANCODE_F11, Action::Fullscreen},
    {SDL_SCANCODE_P, Action::Pause},
};

std::optional<Action> actionForKey(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    if (alt && (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER))
        return Action::Fullscreen;
    for (const KeyAction& entry : keyActions)
        if (entry.key == key.scancode) return entry.action;
    return std::nullopt;
}

// Controller buttons by SDL's game controller names, so every mapped pad has them in the same
// place: the shoulders jump, the d-pad moves, Back is the back button and Start pauses or starts.
std::optional<Action> actionForButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Action::JumpLeft;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Action::JumpRight;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Action::MoveLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Action::MoveRight;
        case SDL_CONTROLLER_BUTTON_BACK: return Action::Back;
        case SDL_CONTROLLER_BUTTON_START: return Action::Pause;
        default: return std::nullopt;
    }
}

// An axis counts as pressed past half its travel and as released again below a quarter, so a
// stick resting near the threshold does not chatter into a stream of pushes.
constexpr int axisPressAt = 16384;
constexpr int axisReleaseBelow = 8192;

// The triggers jump and the left stick moves; each direction of an axis is a button of its own.
struct AxisAction {
    SDL_GameControllerAxis axis;
    int sign;  ///< the direction of travel that presses it
    Action action;
};
constexpr AxisAction axisActions[] = {
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, Action::JumpLeft},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1, Action::JumpRight},
    {SDL_CONTROLLER_AXIS_LEFTX, -1, Action::MoveLeft},
    {SDL_CONTROLLER_AXIS_LEFTX, 1, Action::MoveRight},
};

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

// Whether the window is drawn straight into, rather than through a content texture copied into it
// once. Measured both ways on a level in play, per renderer: SDL's software renderer 1.13 ms a
// frame straight against 1.26 ms through the texture; its GL renderer on Mesa's llvmpipe 4.0 ms
// against 9.2 ms. Renderers not measured keep the texture.
bool drawsStraightIntoWindow(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return std::strcmp(info.name, "software") == 0 || std::strcmp(info.name, "opengl") == 0;
}

// GL drivers that draw on the CPU. Through them every copy costs a GL call and a CPU raster as
// well; SDL's own software renderer does the same work directly (an idle menu cost 29% of a core
// against 63% through Mesa's llvmpipe here, play 26% against 35%).
bool isSoftwareRasteriser(const char* glRenderer) {
    if (!glRenderer) return false;
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// Without a graphics device node every GL driver is a software one, and making a GL context to
// find that out costs a tenth of a second at start-up.
bool mayHaveGraphicsDevice() {
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

// The cheapest renderer that draws the game: an accelerated one where it is really a graphics
// device, else SDL's software renderer. A renderer named in SDL_RENDER_DRIVER is taken as asked.
SDL_Renderer* createRenderer(SDL_Window* window) {
    const Uint32 software = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
    // The software renderer's picture reaches the window through the window system's own shared
    // memory, not through a GL texture: left to itself SDL would make a GL context for that on
    // Linux, which through a CPU rasteriser costs several times the drawing itself (a level
    // frame took 30% of a core that way here, against 4% without).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE)) return renderer;
        return SDL_CreateRenderer(window, -1, software);
    }
    if (!mayHaveGraphicsDevice()) return SDL_CreateRenderer(window, -1, software);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info;
    if (renderer && asksGlDriverName() && SDL_GetRendererInfo(renderer, &info) == 0 &&
        std::strncmp(info.name, "opengl", 6) == 0) {
        // The GL renderers leave their context current, so the driver can be asked its name.
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int glRendererName = 0x1F01;  // GL_RENDERER
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString && isSoftwareRasteriser(reinterpret_cast<const char*>(getString(glRendererName)))) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    return renderer ? renderer : SDL_CreateRenderer(window, -1, software);
}

class SdlWindow : public GameWindow {
public:
    SdlWindow(std::string assetDir, const Fonts& fonts, WindowOptions options)
        : assetDir_(std::move(assetDir)), fonts_(fonts), options_(std::move(options)) {}

    ~SdlWindow() override {
        content_.reset();
        for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
        if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        // A window destroyed from outside is left as it is: closing it would wait for the display
        // to confirm that it is hidden, which it never does for a window that is gone. The
        // process ends right after.
        if (destroyedFromOutside()) return;
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Status start(const std::string& title) {
        if (!options_.placeContent || !(options_.contentWidth > 0) || !(options_.contentHeight > 0))
            return Status::failure("the window was given no content area to lay out");
        // Touches come as finger events only, and the mouse as mouse events only, so one press
        // is never delivered twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // A phone app keeps its screen when it is suspended; so does a fullscreen window that loses
        // the focus (to another window, Alt+Tab), instead of dropping back to a minimised icon.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // This SDL reads the Wayland app id from the environment when its video starts.
        if (!options_.appId.empty()) SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.appId.c_str(), 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return Status::failure(std::string("cannot start SDL video: ") + SDL_GetError());
        videoStarted_ = true;
        // Without controller support the keyboard and the mouse still play.
        controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options_.width, 1), std::max(options_.height, 1), flags);
        if (!window_) return Status::failure(std::string("cannot create the window: ") + SDL_GetError());
        setIcon();
        if (options_.minimumWidth > 0 && options_.minimumHeight > 0)
            SDL_SetWindowMinimumSize(window_, options_.minimumWidth, options_.minimumHeight);
        renderer_ = createRenderer(window_);
        if (!renderer_) return Status::failure(std::string("cannot create a renderer: ") + SDL_GetError());
        // Only now: a renderer can make the window anew, for OpenGL.
        watchForDestruction(window_);
        // Smooth scaling for the one copy of the content area into the window.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        return makeTextures();
    }

    bool poll(std::vector<InputEvent>& events) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, events);
        if (destroyedFromOutside()) open_ = false;
        updateCursor();
        return open_;
    }

    bool present(const FrameContent& frame) override {
        if (!content_) {
            if (!makeTextures()) return false;
            contentKnown_ = false;
        }
        // The content texture is drawn again only when something in it changed; the window only
        // when the content, the edge picture or the window itself did. A still screen costs nothing.
        const bool frameChanged = changes_.changedSince(frame);
        const bool contentChanged = !contentKnown_ || frameChanged;
        if (!contentChanged && !windowDirty_) return false;
        // Drawn at the window's real pixel size, which on a high-DPI screen is larger than its size
        // in points (the unit of window sizes and mouse positions).
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        const ContentPlacement box = placement(width, height);
        if (contentChanged) {
            if (!target_) {
                content_->drawWindow(frame, box, width, height);
            } else {
                SDL_SetRenderTarget(renderer_, target_);
                content_->drawContent(frame, static_cast<float>(targetScale));
                SDL_SetRenderTarget(renderer_, nullptr);
            }
            contentKnown_ = true;
        }
        if (!target_) {
            // Straight into the window: a window that only needs its picture back is drawn anew.
            if (!contentChanged) content_->drawWindow(frame, box, width, height);
        } else {
            content_->drawLetterboxed(target_, frame, box, width, height);
        }
        SDL_RenderPresent(renderer_);
        windowDirty_ = false;
        reportImageErrors();
        return true;
    }

    void setEveryFingerATouch(bool separate) override { everyFingerATouch_ = separate; }

    void setPlayActionsActive(bool active) override {
        playActionsActive_ = active;
        cursor_.setInPlay(active, SDL_GetTicks());
        updateCursor();
    }

    bool fullscreen() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    void setFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            warn(std::string("cannot switch fullscreen ") + (on ? "on" : "off") + ": " + SDL_GetError());
    }

    float visibleHeight() const override {
        int width = 0, height = 0;
        const ContentPlacement box = windowPlacement(width, height);
        return std::max(height, 1) / box.scale;
    }

    bool waitForNextFrame() override {
        using Clock = std::chrono::steady_clock;
        if (!options_.nextFrameDue) return true;
        if (!dueKnown_) {
            const auto now = Clock::now().time_since_epoch();
            due_ = options_.nextFrameDue(static_cast<uint64_t>(std::chrono::nanoseconds(now).count()));
            dueKnown_ = true;
        }
        const Clock::time_point due{std::chrono::nanoseconds(due_)};
        // Waits for input through most of the time left, in whole milliseconds (as SDL counts
        // them), then one sleep to the due time, never a spin: the kernel wakes the thread within a
        // small fraction of a millisecond of it, well inside the frame's tolerance.
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
            if (left < 2) break;
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left - 1)) == 1) return false;
        }
        std::this_thread::sleep_until(due);
        dueKnown_ = false;
        return true;
    }

    int64_t sleepFrames(int64_t frames) override {
        if (!options_.nextFrameDue || options_.framePeriodNs == 0) return frames;  // no schedule: all due
        const auto now = [] {
            return static_cast<uint64_t>(
                std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count());
        };
        if (!dueKnown_) {
            due_ = options_.nextFrameDue(now());
            dueKnown_ = true;
        }
        // When the last of those frames is due, near enough for a wait in whole milliseconds.
        const uint64_t frameNs = options_.framePeriodNs;
        const uint64_t last = due_ + static_cast<uint64_t>(std::max<int64_t>(frames - 1, 0)) * frameNs;
        for (uint64_t t = now(); t < last; t = now()) {
            const uint64_t leftMs = std::min<uint64_t>((last - t + 999999) / 1000000, 1u << 30);
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(leftMs)) == 1) break;
        }
        int64_t came = 0;
        for (const uint64_t t = now(); came < frames && due_ <= t; ++came)
            due_ = options_.nextFrameDue(due_);  // on time: the schedule moves one frame on
        return came;
    }

    void waitForEvent(int timeoutMs) override {
        SDL_WaitEventTimeout(nullptr, std::max(timeoutMs, 0));
        // The frame after a suspension starts a new schedule instead of counting the lost time.
        dueKnown_ = false;
    }

private:
    enum class Source { None, Mouse, Finger, Press };

    /// What holds a play action's press: a key, or a button or axis direction of one controller.
    struct PressId {
        enum class Kind { Key, Button, Axis } kind;
        SDL_JoystickID controller;
        int code;
        bool operator==(const PressId& o) const {
            return kind == o.kind && controller == o.controller && code == o.code;
        }
    };

    void setIcon() {
        if (options_.iconFile.empty()) return;
        std::string error;
        SDL_Surface* icon = readImageFile(assetDir_ + "/" + options_.iconFile, error);
        if (!icon) return;  // a window without an icon still plays
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    Status makeTextures() {
        content_.reset();
        if (target_) SDL_DestroyTexture(target_);
        target_ = nullptr;
        if (drawsStraightIntoWindow(renderer_)) {
            content_ = std::make_unique<ContentRenderer>(renderer_, assetDir_, fonts_);
            reportedImageErrors_ = 0;
            return {};
        }
        target_ = SDL_CreateTexture(renderer_, contentFormat(window_, renderer_), SDL_TEXTUREACCESS_TARGET,
                                    static_cast<int>(options_.contentWidth) * targetScale,
                                    static_cast<int>(options_.contentHeight) * targetScale);
        if (!target_) return Status::failure(std::string("cannot create the content texture: ") + SDL_GetError());
        content_ = std::make_unique<ContentRenderer>(renderer_, assetDir_, fonts_);
        reportedImageErrors_ = 0;
        return {};
    }

    void reportImageErrors() {
        const std::vector<std::string>& errors = content_->imageErrors();
        for (; reportedImageErrors_ < errors.size(); ++reportedImageErrors_) warn(errors[reportedImageErrors_]);
    }

    /// A point in content units.
    struct ContentPoint {
        float x = 0, y = 0;
    };

    /// Where the content lands in a window (or its pixels) of the given size, at least 1 x 1.
    ContentPlacement placement(int width, int height) const {
        return options_.placeContent(std::max(width, 1), std::max(height, 1));
    }

    /// The placement in the window's own size (in points, as mouse positions are given).
    ContentPlacement windowPlacement(int& width, int& height) const {
        SDL_GetWindowSize(window_, &width, &height);
        return placement(width, height);
    }

    // Measured against the rounded rectangle actually drawn, so a click on the content's last
    // pixel column maps to the content's right edge. Points in the bands map outside the content
    // area; they are still valid points.
    ContentPoint toContent(const ContentPlacement& box, float windowX, float windowY) const {
        ContentPoint p;
        p.x = (windowX - box.x) * options_.contentWidth / box.width;
        p.y = (windowY - box.y) * options_.contentHeight / box.height;
        return p;
    }

    ContentPoint windowPoint(int x, int y) const {
        int width = 0, height = 0;
        const ContentPlacement box = windowPlacement(width, height);
        return toContent(box, static_cast<float>(x), static_cast<float>(y));
    }

    void emitWindowPoint(std::vector<InputEvent>& events, TouchPhase phase, int x, int y) {
        const ContentPoint p = windowPoint(x, y);
        events.push_back(InputEvent{phase, p.x, p.y});
    }

    // A finger's place comes normalised to the window (0..1 on each axis).
    void emitFingerPoint(std::vector<InputEvent>& events, TouchPhase phase, float x, float y) {
        int width = 0, height = 0;
        const ContentPlacement box = windowPlacement(width, height);
        const ContentPoint p = toContent(box, x * std::max(width, 1), y * std::max(height, 1));
        events.push_back(InputEvent{phase, p.x, p.y});
    }

    // A key or controller press. The back button and fullscreen act at once, on every screen. A
    // play action holds the one touch as a finger would; a second press is the one exception to
    // one touch at a time: it ends the held press's action and begins its own, so quick presses
    // that overlap still each give a push.
    void press(std::vector<InputEvent>& events, const PressId& id, Action action) {
        if (!isPlayAction(action)) {
            events.push_back(InputEvent::of(action));
            return;
        }
        if (!playActionsActive_ || source_ == Source::Mouse || source_ == Source::Finger) return;
        if (source_ == Source::Press) events.push_back(InputEvent::of(heldAction_, TouchPhase::Ended));
        source_ = Source::Press;
        heldPress_ = id;
        heldAction_ = action;
        events.push_back(InputEvent::of(action, TouchPhase::Began));
    }

    void release(std::vector<InputEvent>& events, const PressId& id) {
        if (source_ != Source::Press || !(heldPress_ == id)) return;
        source_ = Source::None;
        events.push_back(InputEvent::of(heldAction_, TouchPhase::Ended));
    }

    void handleKeyDown(const SDL_KeyboardEvent& key, std::vector<InputEvent>& events) {
        if (key.repeat) return;
        if (const std::optional<Action> action = actionForKey(key.keysym))
            press(events, PressId{PressId::Kind::Key, 0, key.keysym.scancode}, *action);
    }

    void handleWindowEvent(const SDL_WindowEvent& window, std::vector<InputEvent>& events) {
        // Uncovered, resized, shown again: the window needs its picture back, though nothing in
        // the content changed.
        if (window.event == SDL_WINDOWEVENT_EXPOSED || window.event == SDL_WINDOWEVENT_SHOWN ||
            window.event == SDL_WINDOWEVENT_SIZE_CHANGED || window.event == SDL_WINDOWEVENT_RESTORED)
            windowDirty_ = true;
        switch (window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: shown_ = false; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: shown_ = true; break;
            case SDL_WINDOWEVENT_CLOSE: open_ = false; break;
            default: return;
        }
        const bool suspended = !focused_ || !shown_;
        if (suspended == suspended_) return;
        suspended_ = suspended;
        events.push_back(
            InputEvent{TouchPhase::Began, 0, 0, suspended ? InputEvent::Kind::Suspend : InputEvent::Kind::Resume});
    }

    // A click on the window is the player back in it, whichever comes first, the click or the
    // focus event (a window manager that focuses on click may deliver the click before it): the
    // click that brings the window back acts as well.
    void clickedBack(std::vector<InputEvent>& events) {
        if (!suspended_ || !shown_) return;
        focused_ = true;
        suspended_ = false;
        events.push_back(InputEvent{TouchPhase::Began, 0, 0, InputEvent::Kind::Resume});
    }

    void addController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (controllers_.count(id)) {
            SDL_GameControllerClose(controller);  // already open: SDL reports pads present at start twice
            return;
        }
        controllers_[id] = controller;
    }

    void removeController(SDL_JoystickID id, std::vector<InputEvent>& events) {
        // A pad pulled out while a button is held lifts that finger.
        if (source_ == Source::Press && heldPress_.kind != PressId::Kind::Key && heldPress_.controller == id)
            release(events, heldPress_);
        for (auto it = axisPressed_.begin(); it != axisPressed_.end();)
            it = it->first.first == id ? axisPressed_.erase(it) : std::next(it);
        auto it = controllers_.find(id);
        if (it == controllers_.end()) return;
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }

    void handleAxis(const SDL_ControllerAxisEvent& motion, std::vector<InputEvent>& events) {
        for (int i = 0; i < static_cast<int>(std::size(axisActions)); ++i) {
            const AxisAction& axis = axisActions[i];
            if (axis.axis != motion.axis) continue;
            const int travel = axis.sign * motion.value;
            bool& pressed = axisPressed_[{motion.which, i}];
            const PressId id{PressId::Kind::Axis, motion.which, i};
            if (!pressed && travel >= axisPressAt) {
                pressed = true;
                press(events, id, axis.action);
            } else if (pressed && travel < axisReleaseBelow) {
                pressed = false;
                release(events, id);
            }
        }
    }

    void updateCursor() {
        if (!window_) return;
        const bool visible = cursor_.visible(SDL_GetTicks());
        if (visible != cursorShown_) {
            SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
            cursorShown_ = visible;
        }
    }

    bool holdsFinger(SDL_FingerID id) const {
        return source_ == Source::Finger && std::find(fingers_.begin(), fingers_.end(), id) != fingers_.end();
    }

    // The game takes one touch at a time: whichever of mouse, finger or a press (key or controller)
    // goes down first owns the touch until it comes up, and the others are ignored meanwhile.
    // Where every finger is a touch of its own (a phone's browser), further fingers join the
    // fingers already down, so two thumbs down at once give two touches; the mouse, keys and
    // controllers still wait until the last finger is up.
    void handle(const SDL_Event& event, std::vector<InputEvent>& events) {
        switch (event.type) {
            case SDL_QUIT: open_ = false; break;
            case SDL_WINDOWEVENT: handleWindowEvent(event.window, events); break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                clickedBack(events);
                if (source_ != Source::None) break;
                source_ = Source::Mouse;
                emitWindowPoint(events, TouchPhase::Began, event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION: {
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                const ContentPoint p = windowPoint(event.motion.x, event.motion.y);
                cursor_.moved(SDL_GetTicks(),
                              p.x >= 0 && p.x <= options_.contentWidth && p.y >= 0 && p.y <= options_.contentHeight);
                if (source_ != Source::Mouse) break;
                events.push_back(InputEvent{TouchPhase::Moved, p.x, p.y});
                break;
            }
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (source_ != Source::Mouse) break;
                source_ = Source::None;
                emitWindowPoint(events, TouchPhase::Ended, event.button.x, event.button.y);
                break;
            case SDL_FINGERDOWN:
                if (source_ != Source::None && !(source_ == Source::Finger && everyFingerATouch_)) break;
                source_ = Source::Finger;
                fingers_.push_back(event.tfinger.fingerId);
                emitFingerPoint(events, TouchPhase::Began, event.tfinger.x, event.tfinger.y);
                break;
            case SDL_FINGERMOTION:
                if (!holdsFinger(event.tfinger.fingerId)) break;
                emitFingerPoint(events, TouchPhase::Moved, event.tfinger.x, event.tfinger.y);
                break;
            case SDL_FINGERUP:
                if (!holdsFinger(event.tfinger.fingerId)) break;
                fingers_.erase(std::find(fingers_.begin(), fingers_.end(), event.tfinger.fingerId));
                if (fingers_.empty()) source_ = Source::None;
                emitFingerPoint(events, TouchPhase::Ended, event.tfinger.x, event.tfinger.y);
                break;
            case SDL_KEYDOWN: handleKeyDown(event.key, events); break;
            case SDL_KEYUP: release(events, PressId{PressId::Kind::Key, 0, event.key.keysym.scancode}); break;
            case SDL_CONTROLLERDEVICEADDED: addController(event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: removeController(event.cdevice.which, events); break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (const std::optional<Action> action = actionForButton(event.cbutton.button))
                    press(events, PressId{PressId::Kind::Button, event.cbutton.which, event.cbutton.button}, *action);
                break;
            case SDL_CONTROLLERBUTTONUP:
                release(events, PressId{PressId::Kind::Button, event.cbutton.which, event.cbutton.button});
                break;
            case SDL_CONTROLLERAXISMOTION: handleAxis(event.caxis, events); break;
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
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<ContentRenderer> content_;
    size_t reportedImageErrors_ = 0;
    bool videoStarted_ = false;
    bool controllersStarted_ = false;
    bool open_ = true;

    Source source_ = Source::None;
    std::vector<SDL_FingerID> fingers_;  ///< the fingers down, in the order they went down
    bool everyFingerATouch_ = everyFingerIsATouch();
    PressId heldPress_{PressId::Kind::Key, 0, 0};
    Action heldAction_ = Action::Back;  ///< the play action the held press began
    bool playActionsActive_ = true;

    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    /// Which axis directions of which controller are pressed (index into axisActions).
    std::map<std::pair<SDL_JoystickID, int>, bool> axisPressed_;

    bool focused_ = true;
    bool shown_ = true;
    bool suspended_ = false;

    CursorHider cursor_;
    bool cursorShown_ = true;

    // Nanoseconds of the steady clock, which the sleep uses too.
    uint64_t due_ = 0;  ///< of the frame being waited for, once known
    bool dueKnown_ = false;

    FrameChanges changes_;
    bool contentKnown_ = false;  ///< the content texture holds the last frame drawn
    bool windowDirty_ = true;    ///< the window must be drawn again even if the content did not change
};

}  // namespace

Result<std::unique_ptr<GameWindow>> GameWindow::open(const std::string& title, const std::string& assetDir,
                                                     const Fonts& fonts, const WindowOptions& options) {
    auto window = std::make_unique<SdlWindow>(assetDir, fonts, options);
    const Status started = window->start(title);
    if (!started) return Result<std::unique_ptr<GameWindow>>::failure(started.error());
    return std::unique_ptr<GameWindow>(std::move(window));
}

}  // namespace drift
