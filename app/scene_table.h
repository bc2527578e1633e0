#pragma once
#include <vector>

namespace drift {

class Director;
struct LevelRecord;

/// Registers every scene of the game under its name. The level scenes build their objects from
/// the layout, which must outlive the director.
void registerScenes(Director& director, const std::vector<LevelRecord>& layout);

}  // namespace drift
