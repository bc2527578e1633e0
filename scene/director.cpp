/*
 * Runs scene changes as a small state machine: gotoScene() leaves the old scene and builds the new
 * one, advance() waits out the fade, and finishChange() destroys the old scene. A changeStartMs_
 * of -1 means no fade is pending. Scenes get ctx_ by reference, so attach() must come before the
 * first change.
 */
#include "scene/director.h"

#include <algorithm>

#include "runtime/trace.h"
#include "runtime/tweens.h"
#include "runtime/virtual_clock.h"

namespace drift {

Director::~Director() {
    // Scenes still held are removed through ctx_, so the context must outlive them.
    shutdown();
}

void Director::registerScreen(Screen screen, Factory factory) {
    factories_[static_cast<std::size_t>(screen)] = std::move(factory);
}

std::optional<Screen> Director::screenWithoutScene() const {
    for (std::size_t i = 0; i < factories_.size(); ++i)
        if (!factories_[i]) return static_cast<Screen>(i);
    return std::nullopt;
}

void Director::step(Scene& scene, const char* stepName) {
    ctx_->trace.emit("scene", {{"scene", scene.name()}, {"step", stepName}});
}

bool Director::gotoScene(Route route, Effect effect, int ms) {
    if (changing()) return false;
    const Factory& factory = factories_[static_cast<std::size_t>(routeScreen(route))];
    // Without a fade, or with a negative length, the change lasts 0 ms and completes inside this
    // call.
    const int duration = effect == Effect::Fade ? std::max(ms, 0) : 0;
    ctx_->trace.emit(
        "goto", {{"scene", routeName(route)}, {"effect", effect == Effect::Fade ? "fade" : "none"}, {"ms", duration}});

    ++entryCount_;
    // Set before any scene step runs, so changing() already holds and a gotoScene() made from
    // hideBefore, load, create or showBefore is refused.
    changeStartMs_ = ctx_->clock.nowMs();
    changeMs_ = duration;
    if (current_) {
        step(*current_, "hideBefore");
        current_->hideBefore();
        leaving_ = std::move(current_);
    }
    currentLeft_ = false;
    std::unique_ptr<Scene> entering = factory(*ctx_, routeMode(route));
    current_ = std::move(entering);
    step(*current_, "load");
    current_->load();
    step(*current_, "create");
    current_->create();
    step(*current_, "showBefore");
    current_->showBefore();
    if (duration == 0) finishChange();
    return true;
}

void Director::advance(int64_t nowMs) {
    if (changeStartMs_ >= 0 && nowMs - changeStartMs_ >= changeMs_) finishChange();
}

void Director::finishChange() {
    changeStartMs_ = -1;
    if (leaving_) {
        step(*leaving_, "hideAfter");
        leaving_->hideAfter();
        removeScene(leaving_);
    }
    if (current_) {
        step(*current_, "showAfter");
        // Both change markers are cleared by now, so a gotoScene() from showAfter is accepted.
        current_->showAfter();
    }
}

void Director::removeScene(std::unique_ptr<Scene>& scene) {
    step(*scene, "destroy");
    scene->destroy();
    // Glides hold plain pointers to the view's objects, so they must go before the scene does;
    // coming after destroy() also catches glides started there.
    for (auto& object : scene->view().objects()) ctx_->tweens.cancel(*object);
    scene.reset();
}

float Director::fadeDarkness(int64_t nowMs) const {
    if (changeStartMs_ < 0 || changeMs_ <= 0) return 0;
    const float progress = std::clamp(static_cast<float>(nowMs - changeStartMs_) / changeMs_, 0.0f, 1.0f);
    // With an 800 ms fade, darkness is 0.5 at 200 ms, 1 at 400 ms and 0.5 again at 600 ms.
    return progress < 0.5f ? progress * 2 : (1 - progress) * 2;
}

bool Director::showingLeaving(int64_t nowMs) const {
    if (changeStartMs_ < 0 || changeMs_ <= 0 || !leaving_) return false;
    // Switches scenes at the darkest moment: of 800 ms, 399 still shows the old scene (798 < 800)
    // and 400 the new one.
    return (nowMs - changeStartMs_) * 2 < changeMs_;
}

void Director::pushOverlay(std::unique_ptr<Overlay> overlay) {
    overlays_.push_back(std::move(overlay));
}

void Director::popOverlay() {
    if (!overlays_.empty()) overlays_.pop_back();
}

bool Director::clockHeld() const {
    return std::any_of(overlays_.begin(), overlays_.end(),
                       [](const std::unique_ptr<Overlay>& overlay) { return overlay->holdsClock(); });
}

void Director::leaveForQuit() {
    // The flag keeps hideBefore from running twice. A scene already in leaving_ had its own in
    // gotoScene().
    if (!current_ || currentLeft_) return;
    currentLeft_ = true;
    step(*current_, "hideBefore");
    current_->hideBefore();
}

void Director::shutdown() {
    // A second call finds nothing left to remove, so the destructor may follow an explicit
    // shutdown.
    overlays_.clear();
    if (leaving_) removeScene(leaving_);
    if (current_) removeScene(current_);
    changeStartMs_ = -1;
}

}  // namespace drift
