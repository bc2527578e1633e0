#pragma once
#include <memory>

#include "scene/scene.h"

namespace drift {

/// The about screen: one picture and a button back to the menu.
std::unique_ptr<Scene> makeAboutScene(Context& ctx);

}  // namespace drift
