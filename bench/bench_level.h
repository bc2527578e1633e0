#pragma once
#include <memory>

#include "app/game.h"

namespace drift {

/// A headless game that has just started and shows the menu, or null when it cannot start.
std::unique_ptr<Game> menuShown();
/// A headless game that has just shown the normal level, or null when it cannot start.
std::unique_ptr<Game> levelShown();

}  // namespace drift
