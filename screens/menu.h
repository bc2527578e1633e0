#pragma once
#include <memory>

#include "scene/scene.h"

namespace drift {

/// The main menu: the two play modes, statistics, practice, about, and the sound switch.
std::unique_ptr<Scene> makeMenuScene(Context& ctx);

}  // namespace drift
