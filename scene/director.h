#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "scene/overlay.h"
#include "scene/routes.h"
#include "scene/scene.h"

namespace drift {

enum class Effect { Fade, None };

/// The scene machinery: the scene of each screen, and the one way to change scene.
///
/// A change from A to B runs: A hideBefore; B load, create, showBefore (its first step condemns
/// every other scene); the fade; A hideAfter and A destroy (A stays on screen while the fade runs and
/// is removed when it ends); B showAfter. While a change is under way the director accepts no other
/// request and the game takes no touches, so one touch can never enter a scene twice.
///
/// Over the current scene the director keeps a stack of overlays (see Overlay): pushing and popping
/// one leaves the scene, its steps and any fade as they are. An overlay stays through changes of
/// scene until it is popped.
class Director {
public:
    /// Builds the scene of a screen for a play mode (screens of no mode get PlayMode::Normal).
    using Factory = std::function<std::unique_ptr<Scene>(Context&, PlayMode)>;
    static constexpr int fadeMs = 800;

    Director() = default;
    ~Director();
    /// Gives the director the context it hands to every scene it builds; before any change.
    void attach(Context& context) { ctx_ = &context; }

    void registerScreen(Screen screen, Factory factory);
    /// The first screen that has no scene registered, if any: the game must not start without
    /// every one.
    std::optional<Screen> screenWithoutScene() const;

    /// Requests a change of scene. Returns false (and does nothing) while another change is under
    /// way.
    bool gotoScene(Route route, Effect effect = Effect::Fade, int ms = fadeMs);
    /// Advances the fade to the clock's time; completes the change when it has run its length.
    void advance(int64_t nowMs);

    bool changing() const { return leaving_ != nullptr || changeStartMs_ >= 0; }
    /// The scene being shown or entered: the one that gets touches and that is drawn.
    Scene* current() const { return current_.get(); }
    /// The scene being left while the fade runs, or null.
    Scene* leaving() const { return leaving_.get(); }
    /// Darkness of the fade over the content, 0 (none) to 1 (black): the old scene darkens during
    /// the first half and the new one brightens during the second.
    float fadeDarkness(int64_t nowMs) const;
    /// True while the first half of the fade is showing the scene being left.
    bool showingLeaving(int64_t nowMs) const;
    /// Counts accepted changes of scene; tells one entry of a scene from the next.
    uint64_t entryCount() const { return entryCount_; }
    /// Puts an overlay on top of the stack, over the scene and any overlay already shown.
    void pushOverlay(std::unique_ptr<Overlay> overlay);
    /// Takes the top overlay off the stack; harmless when there is none.
    void popOverlay();
    /// The overlay that gets input first and is drawn on top, or null.
    Overlay* topOverlay() const { return overlays_.empty() ? nullptr : overlays_.back().get(); }
    /// True while an overlay on the stack holds the clock.
    bool clockHeld() const;
    /// The program is being closed (the window's close, or the system asking it to end): the scene
    /// shown or being entered is left as on any way out, with its hideBefore, so that what leaving
    /// it records (a level's percentage) is not lost. Nothing is entered; call shutdown() next.
    void leaveForQuit();
    /// Removes every overlay and every scene at the end of the run.
    void shutdown();

private:
    void step(Scene& scene, const char* step);
    void finishChange();
    void removeScene(std::unique_ptr<Scene>& scene);

    Context* ctx_ = nullptr;
    std::array<Factory, screenCount> factories_;
    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> leaving_;
    int64_t changeStartMs_ = -1;
    int changeMs_ = 0;
    uint64_t entryCount_ = 0;
    bool currentLeft_ = false;  ///< the current scene's hideBefore ran already (the program is closing)
    std::vector<std::unique_ptr<Overlay>> overlays_;
};

}  // namespace drift
