#pragma once

namespace drift {

class Director;
struct LevelData;

/// Gives every screen of the game its scene. The level scenes build their objects from the
/// level's data, which must outlive the director.
void registerScenes(Director& director, const LevelData& level);

}  // namespace drift
