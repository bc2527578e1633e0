#pragma once
#include <memory>

#include "app/game.h"

namespace drift {

/// A headless game that has just shown the normal level, or null when it cannot start.
std::unique_ptr<Game> levelShown();

}  // namespace drift
