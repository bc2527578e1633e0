#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace drift {

/// How many statistics each play mode keeps.
inline constexpr std::size_t statisticsCount = 9;

/// The nine statistics of one play mode as last read from their files, as text (nothing when the
/// file was missing). These are the game's `saved...` values.
struct SavedStatistics {
    std::optional<std::string> currentAttempt;
    std::optional<std::string> totalAttempt;
    std::optional<std::string> bestAttempt;
    std::optional<std::string> firstAttempt;
    std::optional<std::string> completions;
    std::optional<std::string> currentPercent;
    std::optional<std::string> bestPercent;
    std::optional<std::string> totalPercent;
    std::optional<std::string> averagePercent;
    /// For each statistic, in the order of Statistic: its file exists but could not be read this
    /// run. Its text above is then nothing, the screens show it as unknown, the run never writes
    /// its file and no rule writes anything that depends on its value.
    std::array<bool, statisticsCount> unknown{};
};

/// The attempt's working values, shared by both play modes. Kept as doubles because they start
/// from whatever number a file held; the game itself only ever stores whole numbers in them.
struct AttemptValues {
    double currentAttempt = 0;
    double currentPercent = 0;
    /// False when the current attempt's file could not be read this run: the attempt's count is
    /// then not known, and nothing that depends on it (best attempts, first-attempt completions)
    /// is written.
    bool currentAttemptKnown = true;
};

}  // namespace drift
