/*
 * Ties each statistic to its file in either play mode and to the SavedStatistics field that holds
 * its text. A lookup turns the enum value into a row number; the mode then picks a file name, or
 * the row's member pointer picks a field in the caller's object. The table is constant, so the one
 * thing callers can change through this code is the field that the non-const savedValue refers to.
 */
#include "stats/statistics_files.h"

namespace drift {

namespace {

using S = Statistic;

// The two modes never share a file, so a blind visit cannot disturb the normal statistics.
const std::array<StatisticsFile, statisticsCount> table = {{
    {S::CurrentAttempt, "currentAttempt.txt", "currentBlindAttempt.txt", &SavedStatistics::currentAttempt},
    {S::TotalAttempt, "totalAttempt.txt", "totalBlindAttempt.txt", &SavedStatistics::totalAttempt},
    {S::BestAttempt, "bestAttempt.txt", "bestBlindAttempt.txt", &SavedStatistics::bestAttempt},
    {S::FirstAttempt, "firstAttempt.txt", "firstBlindAttempt.txt", &SavedStatistics::firstAttempt},
    {S::Completions, "100Completions.txt", "100BlindCompletions.txt", &SavedStatistics::completions},
    {S::CurrentPercent, "currentPercent.txt", "currentBlindPercent.txt", &SavedStatistics::currentPercent},
    {S::BestPercent, "bestPercent.txt", "bestBlindPercent.txt", &SavedStatistics::bestPercent},
    {S::TotalPercent, "totalPercent.txt", "totalBlindPercent.txt", &SavedStatistics::totalPercent},
    {S::AveragePercent, "averagePercent.txt", "averageBlindPercent.txt", &SavedStatistics::averagePercent},
}};

// The enum value is the index and operator[] checks no bounds, so the rows must stay in the
// declaration order of Statistic: TotalPercent, value 7, reads the eighth row.
const StatisticsFile& row(Statistic statistic) {
    return table[static_cast<std::size_t>(statistic)];
}

}  // namespace

const std::array<StatisticsFile, statisticsCount>& statisticsFiles() {
    return table;
}

const char* statisticsFileName(PlayMode mode, Statistic statistic) {
    return mode == PlayMode::Blind ? row(statistic).blindFile : row(statistic).normalFile;
}

std::optional<std::string>& savedValue(SavedStatistics& saved, Statistic statistic) {
    return saved.*row(statistic).saved;
}

const std::optional<std::string>& savedValue(const SavedStatistics& saved, Statistic statistic) {
    return saved.*row(statistic).saved;
}

// The flags are indexed by the enum value directly, without the table.
bool isUnknown(const SavedStatistics& saved, Statistic statistic) {
    return saved.unknown[static_cast<std::size_t>(statistic)];
}

}  // namespace drift
