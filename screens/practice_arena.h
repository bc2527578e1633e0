#pragma once
#include <memory>

#include "scene/scene.h"

namespace drift {

/// The practice arena `howTo`: the level's panels and controls in a small fixed arena where an
/// explosion only sends the block gliding back to its start.
std::unique_ptr<Scene> makePracticeScene(Context& ctx);

}  // namespace drift
