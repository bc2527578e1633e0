#pragma once
#include <string>

namespace drift {

/// The per-user data directory of the game (SDL's preference path), or "" when there is none.
std::string defaultDataDir();

/// Hides the device's status bar for the life of the application; a desktop has none.
void hideStatusBar();

}  // namespace drift
