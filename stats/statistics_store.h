#pragma once
#include <array>
#include <optional>
#include <string>

#include "stats/play_mode.h"
#include "stats/saved_statistics.h"
#include "stats/statistics_files.h"

namespace drift {

class Documents;

/// The nine statistics of one play mode and the rules by which an attempt and the statistics
/// screen update them. The values in memory are the truth for the whole run; each statistic's
/// file in the documents directory is their persistence. The files are read once, the first time
/// the store is used, and every change is written through to its file at once.
///
/// Values count, wherever they take part in arithmetic or a comparison, as the number their text
/// begins with; a text that does not begin with a number counts as absent, and an absent value
/// counts as its default, 0. A file that exists but cannot be read is unknown for the whole run:
/// it is marked in SavedStatistics::unknown, its file is never written, and a rule writes nothing
/// that would depend on its value. A write that fails on the disk changes nothing here: the
/// value in memory stays the newest one, and the documents directory keeps trying to save it.
class StatisticsStore {
public:
    /// attempt holds the attempt's working values, which both play modes share; it must outlive
    /// the store.
    StatisticsStore(Documents& documents, PlayMode mode, AttemptValues& attempt);

    PlayMode mode() const { return mode_; }
    /// The file of a statistic in this store's play mode.
    const char* fileName(Statistic statistic) const { return statisticsFileName(mode_, statistic); }

    /// Each writer sets its value and replaces its file's content with the value's text (the
    /// average with up to 14 significant digits, every other value as plain digits). False, and
    /// nothing changed, for a value that is not finite or a statistic that is unknown this run.
    bool savetoCurrentAttemptFile(double value);
    bool savetoTotalAttemptFile(double value);
    bool savetoBestAttemptFile(double value);
    bool savetoFirstAttemptFile(double value);
    bool savetoCompletionsFile(double value);
    bool savetoCurrentPercentFile(double value);
    bool savetoBestPercentFile(double value);
    bool savetoTotalPercentFile(double value);
    bool savetoAveragePercentFile(double value);

    /// All nine values as they stand now, as text (nothing for an absent or unknown value).
    SavedStatistics loadTextFile() const;
    /// One value's text, or nothing when it is absent or unknown (the fail screens show these).
    std::optional<std::string> readText(Statistic statistic) const;
    /// The number one value begins with, or nothing when it is absent, unknown or holds no number.
    std::optional<double> readNumber(Statistic statistic) const;
    /// True when the statistic's file could not be read this run.
    bool unknown(Statistic statistic) const;

    /// The values read at the start of the attempt (or by the last statistics screen load): the
    /// game's `saved...` values, which the completion and leaving rules build on.
    const SavedStatistics& saved() const { return saved_; }
    /// The attempt's working values (shared with the other play mode's store).
    AttemptValues& attempt() { return attempt_; }
    const AttemptValues& attempt() const { return attempt_; }

    /// Start of an attempt, when the level scene is loaded: counts the attempt (current and total),
    /// resets the current percent to 0, creates missing files with 0 and takes everything again
    /// into saved(), which the completion and leaving rules use for the rest of the attempt.
    void startAttempt();
    /// After every progress step: writes attempt().currentPercent as the current percent.
    void progress();
    /// Completion, 10 ms after the finish line was touched: best attempts, first-attempt
    /// completions and completions; then current percent 100 and current attempt 0 (in the store
    /// and in attempt()).
    void completion();
    /// Leaving the level, after a death or a completion: raises the best percent to the current
    /// one and adds the current percent to the total percent as read at the start of the attempt.
    void leaveLevel();
    /// Entering the statistics screen: recomputes the average (only while total attempts is above
    /// 0), creates missing files with 0 and takes everything again. readAsText keeps each value's
    /// text unchanged, so only a missing value gets its 0; otherwise each value is the number its
    /// text begins with, written back as text, and a value with no number gets its 0 as well. The
    /// values taken last are kept in saved() and returned.
    SavedStatistics statisticsScreenLoad(bool readAsText);

private:
    using Numbers = std::array<std::optional<double>, statisticsCount>;
    using Writer = bool (StatisticsStore::*)(double);

    static Writer writerFor(Statistic statistic);
    bool write(Statistic statistic, double value) { return (this->*writerFor(statistic))(value); }
    bool save(Statistic statistic, double value);
    /// Reads the nine files the first time the store is used.
    void loadOnce() const;
    /// Each value as a number, written back as text: what the normal screen shows.
    SavedStatistics numbersAsText(Numbers& numbers) const;

    Documents& documents_;
    PlayMode mode_;
    AttemptValues& attempt_;
    mutable bool loaded_ = false;
    mutable SavedStatistics values_;  ///< the truth: every value as it stands now
    SavedStatistics saved_;
};

}  // namespace drift
