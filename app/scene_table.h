#pragma once
#include <string>
#include <vector>

namespace drift {

class Director;
struct LevelRecord;

/// Registers every scene of the game under its name. The level scenes build their objects from
/// the layout, which must outlive the director.
void registerScenes(Director& director, const std::vector<LevelRecord>& layout);

/// True for the scenes whose side panels are the controls (the two level scenes and the practice
/// arena): only there do the panel keys stand in for a finger on a panel.
bool takesPanelKeys(const std::string& scene);

}  // namespace drift
