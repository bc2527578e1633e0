#pragma once
#include <functional>
#include <memory>
#include <string>

#include "scene/context.h"
#include "scene/routes.h"
#include "runtime/display.h"

namespace drift {

/// One screen of the game. The director runs its lifecycle, in this order on every entry:
/// load, create (the view exists from here), showBefore (ahead of the fade-in; the scene left
/// behind is already condemned), showAfter (the fade has ended). On leaving: hideBefore (before the
/// next scene is built), hideAfter (the fade-out has ended), destroy (the view and every object in
/// it go right after). A scene never survives being left: every entry builds it anew. A scene is
/// the scene of one route, whose name it carries in the trace.
class Scene {
public:
    Scene(Context& context, Route route);
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void load() {}
    virtual void create() {}
    virtual void showBefore() {}
    virtual void showAfter() {}
    virtual void hideBefore() {}
    virtual void hideAfter() {}
    virtual void destroy() {}

    /// True for the scenes whose side panels are the controls: only there do the control actions
    /// (keys, controller buttons) stand in for a finger on a panel.
    virtual bool panelsAreControls() const { return false; }
    /// True for a scene that must not go on by itself when the window comes back after being left
    /// (a level, where the block would fall while the player finds the window): it waits under
    /// "tap to resume" instead.
    virtual bool waitsToResume() const { return false; }
    /// True once the scene has decided its own way out (a level's deciding death or finish): the
    /// back button and pausing leave it to that way, which the scene's rules say.
    virtual bool leavingByItself() const { return false; }

    Route route() const { return route_; }
    const std::string& name() const { return name_; }
    View& view() { return *view_; }
    const View& view() const { return *view_; }

protected:
    /// Runs the action after delayMs of virtual time, unless this scene is removed first.
    void after(int delayMs, std::function<void()> action);

    Context& ctx;

private:
    friend class Director;
    Route route_;
    std::string name_;
    std::unique_ptr<View> view_;
};

}  // namespace drift
