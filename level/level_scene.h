#pragma once
#include <memory>
#include <vector>

#include "scene/scene.h"
#include "level/level_data.h"
#include "stats/play_mode.h"

namespace drift {

/// The level in a play mode (a route of its own for each mode). Every entry is one attempt with a
/// freshly built level, its objects made from the level's data (which outlives the scene); the
/// attempt's end goes to the level's exit for the mode.
std::unique_ptr<Scene> makeLevelScene(Context& ctx, PlayMode mode, const LevelData& level);

}  // namespace drift
