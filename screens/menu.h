#pragma once
#include <memory>

#include "scene/scene.h"

namespace drift {

/// The file of the documents directory that keeps the sound switch ("0" or "1").
inline constexpr const char* soundSettingFile = "savedSound.txt";

/// The main menu: the two play modes, statistics, practice, about, and the sound switch.
std::unique_ptr<Scene> makeMenuScene(Context& ctx);

}  // namespace drift
