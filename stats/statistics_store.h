#pragma once
#include <array>
#include <optional>
#include <string>

#include "stats/play_mode.h"
#include "stats/saved_statistics.h"
#include "stats/statistics_files.h"

namespace drift {

class Documents;

/// The nine statistics of one play mode, each in its own file of the documents directory, and
/// the rules by which an attempt and the statistics screen update them.
///
/// Values read as text count, wherever they take part in arithmetic or a comparison, as the number
/// the text begins with; a text that does not begin with a number counts as absent, and an absent
/// value counts as its default, 0. A file that exists but cannot be read is unknown: its value
/// counts as its default in memory, it is marked in SavedStatistics::unknown, and its file is never
/// written this run. A failed write is not reported to the player: the rules go on.
class StatisticsStore {
public:
    StatisticsStore(Documents& documents, PlayMode mode);

    PlayMode mode() const { return mode_; }
    /// The file of a statistic in this store's play mode.
    const char* fileName(Statistic statistic) const { return statisticsFileName(mode_, statistic); }

    /// Each writer replaces its file's content with the value's text (the average with up to 14
    /// significant digits, every other value as plain digits). False when the file could not be
    /// written; its old content is then unchanged.
    bool savetoCurrentAttemptFile(double value);
    bool savetoTotalAttemptFile(double value);
    bool savetoBestAttemptFile(double value);
    bool savetoFirstAttemptFile(double value);
    bool savetoCompletionsFile(double value);
    bool savetoCurrentPercentFile(double value);
    bool savetoBestPercentFile(double value);
    bool savetoTotalPercentFile(double value);
    bool savetoAveragePercentFile(double value);

    /// All nine files as text, each nothing when its file is missing or unreadable (then marked
    /// unknown).
    SavedStatistics loadTextFile() const;
    /// One file's whole text, or nothing when it is missing (the fail screens show these).
    std::optional<std::string> readText(Statistic statistic) const;
    /// The number one file begins with, or nothing when it is missing or holds no number.
    std::optional<double> readNumber(Statistic statistic) const;

    /// Start of an attempt, when the level scene is loaded: counts the attempt (current and total),
    /// resets the current percent to 0, creates missing files with 0 and reads everything again
    /// into saved, which the completion and leaving rules use for the rest of the attempt.
    void startAttempt(SavedStatistics& saved, AttemptValues& attempt);
    /// After every progress step: writes attempt.currentPercent as the current percent.
    void progress(const AttemptValues& attempt);
    /// Completion, 10 ms after the finish line was touched: best attempts, first-attempt
    /// completions and completions; then current percent 100 and current attempt 0 (in the files
    /// and in attempt). saved is the set read at the start of the attempt.
    void completion(const SavedStatistics& saved, AttemptValues& attempt);
    /// Leaving the level, after a death or a completion: raises the best percent to the current
    /// one and adds the current percent to the total percent as read at the start of the attempt.
    void leaveLevel(const SavedStatistics& saved);
    /// Entering the statistics screen: recomputes the average (only while total attempts is above
    /// 0), creates missing files with 0 and reads everything again. readAsText reads the files'
    /// texts unchanged, so only a missing file gets its 0; otherwise each value is the number its
    /// file begins with, written back as text, and a file with no number gets its 0 as well. The
    /// values read last are stored in saved and returned.
    SavedStatistics statisticsScreenLoad(SavedStatistics& saved, bool readAsText);

private:
    using Numbers = std::array<std::optional<double>, statisticsCount>;
    using Writer = bool (StatisticsStore::*)(double);

    static Writer writerFor(Statistic statistic);
    bool write(Statistic statistic, double value) { return (this->*writerFor(statistic))(value); }
    bool save(Statistic statistic, double value);
    /// Each value read as a number and written back as text: what the normal screen shows.
    SavedStatistics loadNumbersAsText(Numbers& numbers) const;

    Documents& documents_;
    PlayMode mode_;
};

}  // namespace drift
