#pragma once
#include <vector>

namespace drift {

class Director;
struct LevelRecord;

/// Gives every screen of the game its scene. The level scenes build their objects from the
/// layout, which must outlive the director.
void registerScenes(Director& director, const std::vector<LevelRecord>& layout);

}  // namespace drift
