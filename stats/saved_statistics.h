#pragma once
#include <optional>
#include <string>

namespace drift {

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
};

/// The attempt's working values, shared by both play modes. Kept as doubles because they start
/// from whatever number a file held; the game itself only ever stores whole numbers in them.
struct AttemptValues {
    double currentAttempt = 0;
    double currentPercent = 0;
};

}  // namespace drift
