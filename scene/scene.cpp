/*
 * Builds a scene's view under its route's name and registers delayed actions with the scene as
 * owner, so that destruction cancels those still waiting.
 */
#include "scene/scene.h"

#include "runtime/physics.h"
#include "runtime/timers.h"
#include "runtime/trace.h"
#include "runtime/virtual_clock.h"

namespace drift {

// The view takes name_, which is therefore declared before view_ and initialised first.
Scene::Scene(Context& context, Route route)
    : ctx(context),
      route_(route),
      name_(routeName(route)),
      view_(std::make_unique<View>(name_, &context.trace, &context.physics, &context.fonts)) {}

Scene::~Scene() {
    ctx.timers.cancelOwner(this);
}

void Scene::after(int delayMs, std::function<void()> action) {
    ctx.timers.start(ctx.clock.nowMs(), delayMs, std::move(action), this);
}

}  // namespace drift
