#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "stats/play_mode.h"
#include "stats/saved_statistics.h"

namespace drift {

/// The nine statistics that each play mode keeps, one file each.
enum class Statistic {
    CurrentAttempt,
    TotalAttempt,
    BestAttempt,
    FirstAttempt,
    Completions,
    CurrentPercent,
    BestPercent,
    TotalPercent,
    AveragePercent,
};

/// One row of the statistics table: the statistic, its file in each play mode, and the field of
/// SavedStatistics that holds its text once read.
struct StatisticsFile {
    Statistic statistic;
    const char* normalFile;
    const char* blindFile;
    std::optional<std::string> SavedStatistics::*saved;
};

/// The whole table, one row per statistic in the order of Statistic.
const std::array<StatisticsFile, statisticsCount>& statisticsFiles();

/// The file (a plain name inside the documents directory) of a statistic in a play mode.
const char* statisticsFileName(PlayMode mode, Statistic statistic);

/// The field of saved that holds the statistic's text.
std::optional<std::string>& savedValue(SavedStatistics& saved, Statistic statistic);
const std::optional<std::string>& savedValue(const SavedStatistics& saved, Statistic statistic);
/// True when the statistic's file exists but could not be read (see SavedStatistics::unknown).
bool isUnknown(const SavedStatistics& saved, Statistic statistic);

}  // namespace drift
