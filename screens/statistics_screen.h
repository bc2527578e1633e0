#pragma once
#include <array>
#include <memory>
#include <string>

#include "scene/scene.h"
#include "stats/play_mode.h"
#include "stats/saved_statistics.h"

namespace drift {

/// The statistics screen: `stats` for the normal mode, `blindStats` for the blind mode. Every entry
/// brings the mode's statistics up to date (missing files get 0, the average is recomputed) and
/// shows six of them; two any-touch buttons lead to the menu and to the other mode's screen.
std::unique_ptr<Scene> makeStatisticsScene(Context& ctx, PlayMode mode);

/// The six value texts in the screen's row order: current attempt, total attempts, best percent
/// followed by "%", average with two decimals followed by "%", completions, best attempts.
/// A value that is absent or unknown (its file could not be read) shows "?" in its place; an
/// average whose text holds no number shows "--" alone, with no "%", and an unknown one "?%".
std::array<std::string, 6> statisticsValueTexts(const SavedStatistics& saved);

}  // namespace drift
