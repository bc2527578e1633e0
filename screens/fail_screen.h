#pragma once
#include <memory>

#include "scene/scene.h"
#include "stats/play_mode.h"

namespace drift {

/// The fail screen after a death: `fail` in the normal mode, `blindFail` in the blind mode. It shows
/// the percentage and the attempt number of the attempt that has just ended, read from the mode's
/// statistics files, and leads to the level of the same mode or to the menu.
std::unique_ptr<Scene> makeFailScene(Context& ctx, PlayMode mode);

}  // namespace drift
