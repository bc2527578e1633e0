#pragma once
#include <memory>
#include <vector>

#include "scene/scene.h"
#include "level/level_record.h"
#include "stats/play_mode.h"

namespace drift {

/// The level in a play mode (a route of its own for each mode). Every entry is one attempt with a freshly built level,
/// its objects made from the layout (which outlives the scene).
std::unique_ptr<Scene> makeLevelScene(Context& ctx, PlayMode mode, const std::vector<LevelRecord>& layout);

}  // namespace drift
