#pragma once

namespace drift {

class Director;

/// Registers every scene of the game under its name.
void registerScenes(Director& director);

}  // namespace drift
