#include "scene/scene.h"

#include "platform/physics.h"
#include "runtime/timers.h"
#include "runtime/trace.h"
#include "runtime/virtual_clock.h"

namespace drift {

Scene::Scene(Context& context, std::string name)
    : ctx(context),
      name_(std::move(name)),
      view_(std::make_unique<View>(name_, &context.trace, &context.physics, &context.fonts)) {}

Scene::~Scene() {
    ctx.timers.cancelOwner(this);
}

void Scene::after(int delayMs, std::function<void()> action) {
    ctx.timers.start(ctx.clock.nowMs(), delayMs, std::move(action), this);
}

}  // namespace drift
