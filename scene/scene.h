#pragma once
#include <functional>
#include <memory>
#include <string>

#include "scene/context.h"
#include "runtime/display.h"

namespace drift {

/// One screen of the game. The director runs its lifecycle, in this order on every entry:
/// load, create (the view exists from here), showBefore (ahead of the fade-in; the scene left
/// behind is already condemned), showAfter (the fade has ended). On leaving: hideBefore (before the
/// next scene is built), hideAfter (the fade-out has ended), destroy (the view and every object in
/// it go right after). A scene never survives being left: every entry builds it anew.
class Scene {
public:
    Scene(Context& context, std::string name);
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

    const std::string& name() const { return name_; }
    View& view() { return *view_; }
    const View& view() const { return *view_; }

protected:
    /// Runs the action after delayMs of virtual time, unless this scene is removed first.
    void after(int delayMs, std::function<void()> action);

    Context& ctx;

private:
    friend class Director;
    std::string name_;
    std::unique_ptr<View> view_;
};

}  // namespace drift
