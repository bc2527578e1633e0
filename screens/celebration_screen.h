#pragma once
#include <memory>

#include "scene/scene.h"
#include "stats/play_mode.h"

namespace drift {

/// The completion celebration: `100Percent` in the normal mode, `blind100Percent` in the blind mode.
/// Fifty blocks fall from above the screen into an invisible box once the fade-in has ended,
/// applause may sound, and two buttons lead to the level of the same mode or to the menu.
std::unique_ptr<Scene> makeCelebrationScene(Context& ctx, PlayMode mode);

}  // namespace drift
