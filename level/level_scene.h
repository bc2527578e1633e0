#pragma once
#include <memory>

#include "app/scene.h"
#include "stats/play_mode.h"

namespace drift {

/// The level: `level1` in the normal mode, `blindLevel` in the blind mode. Every entry is one
/// attempt with a freshly built level.
std::unique_ptr<Scene> makeLevelScene(Context& ctx, PlayMode mode);

}  // namespace drift
