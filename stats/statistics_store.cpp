#include "stats/statistics_store.h"

#include <cmath>
#include <initializer_list>

#include "platform/documents.h"
#include "stats/number_text.h"

namespace drift {

namespace {

using S = Statistic;

std::size_t indexOf(Statistic statistic) {
    return static_cast<std::size_t>(statistic);
}

// A value read as text takes part in arithmetic as the number it begins with; anything else,
// like a missing file, is absent.
std::optional<double> numberOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return leadingNumber(*text);
}

double orZero(const std::optional<double>& value) {
    return value.value_or(0);
}

// How a value's number is written in its file: only the average can have a fraction.
std::string textOf(Statistic statistic, double value) {
    return statistic == S::AveragePercent ? averageText(value) : wholeNumberText(value);
}

}  // namespace

StatisticsStore::StatisticsStore(Documents& documents, PlayMode mode) : documents_(documents), mode_(mode) {}

StatisticsStore::Writer StatisticsStore::writerFor(Statistic statistic) {
    static const std::array<Writer, statisticsCount> writers = {
        &StatisticsStore::savetoCurrentAttemptFile, &StatisticsStore::savetoTotalAttemptFile,
        &StatisticsStore::savetoBestAttemptFile,    &StatisticsStore::savetoFirstAttemptFile,
        &StatisticsStore::savetoCompletionsFile,    &StatisticsStore::savetoCurrentPercentFile,
        &StatisticsStore::savetoBestPercentFile,    &StatisticsStore::savetoTotalPercentFile,
        &StatisticsStore::savetoAveragePercentFile,
    };
    return writers[indexOf(statistic)];
}

bool StatisticsStore::save(Statistic statistic, double value) {
    // Sums of huge values from damaged files can overflow: "inf" would read back as no number at
    // all, so the file keeps the value it has instead.
    if (!std::isfinite(value)) return false;
    return documents_.replace(fileName(statistic), textOf(statistic, value));
}

bool StatisticsStore::savetoCurrentAttemptFile(double value) {
    return save(S::CurrentAttempt, value);
}
bool StatisticsStore::savetoTotalAttemptFile(double value) {
    return save(S::TotalAttempt, value);
}
bool StatisticsStore::savetoBestAttemptFile(double value) {
    return save(S::BestAttempt, value);
}
bool StatisticsStore::savetoFirstAttemptFile(double value) {
    return save(S::FirstAttempt, value);
}
bool StatisticsStore::savetoCompletionsFile(double value) {
    return save(S::Completions, value);
}
bool StatisticsStore::savetoCurrentPercentFile(double value) {
    return save(S::CurrentPercent, value);
}
bool StatisticsStore::savetoBestPercentFile(double value) {
    return save(S::BestPercent, value);
}
bool StatisticsStore::savetoTotalPercentFile(double value) {
    return save(S::TotalPercent, value);
}
bool StatisticsStore::savetoAveragePercentFile(double value) {
    return save(S::AveragePercent, value);
}

std::optional<std::string> StatisticsStore::readText(Statistic statistic) const {
    return documents_.readText(fileName(statistic));
}

std::optional<double> StatisticsStore::readNumber(Statistic statistic) const {
    return documents_.readNumber(fileName(statistic));
}

SavedStatistics StatisticsStore::loadTextFile() const {
    SavedStatistics saved;
    for (const StatisticsFile& row : statisticsFiles()) {
        DocumentRead got = documents_.read(fileName(row.statistic));
        if (got.status == DocumentRead::Status::Present) saved.*row.saved = std::move(got.text);
        saved.unknown[indexOf(row.statistic)] = got.status == DocumentRead::Status::Unreadable;
    }
    return saved;
}

SavedStatistics StatisticsStore::loadNumbersAsText(Numbers& numbers) const {
    SavedStatistics saved;
    for (const StatisticsFile& row : statisticsFiles()) {
        const DocumentRead got = documents_.read(fileName(row.statistic));
        const std::optional<double> number =
            got.status == DocumentRead::Status::Present ? leadingNumber(got.text) : std::nullopt;
        numbers[indexOf(row.statistic)] = number;
        if (number) saved.*row.saved = textOf(row.statistic, *number);
        saved.unknown[indexOf(row.statistic)] = got.status == DocumentRead::Status::Unreadable;
    }
    return saved;
}

void StatisticsStore::startAttempt(SavedStatistics& saved, AttemptValues& attempt) {
    saved = loadTextFile();

    attempt.currentPercent = 0;
    savetoCurrentPercentFile(attempt.currentPercent);

    const std::optional<double> current = numberOf(saved.currentAttempt);
    attempt.currentAttempt = current ? *current + 1 : 1;
    savetoCurrentAttemptFile(attempt.currentAttempt);

    const std::optional<double> total = numberOf(saved.totalAttempt);
    savetoTotalAttemptFile(total ? *total + 1 : 1);

    // A file that holds no number is absent too, so a damaged file gets its default back. One that
    // could not be read keeps its default in memory only: its file is left as it is.
    for (Statistic statistic :
         {S::FirstAttempt, S::Completions, S::BestPercent, S::TotalPercent, S::AveragePercent, S::BestAttempt})
        if (!numberOf(savedValue(saved, statistic)) && !isUnknown(saved, statistic)) write(statistic, 0);

    saved = loadTextFile();
}

void StatisticsStore::progress(const AttemptValues& attempt) {
    savetoCurrentPercentFile(attempt.currentPercent);
}

void StatisticsStore::completion(const SavedStatistics& saved, AttemptValues& attempt) {
    const double best = orZero(readNumber(S::BestAttempt));
    // The file was written at the start of the attempt; should that write have failed, the
    // attempt's own count is the value it would hold.
    const double current = readNumber(S::CurrentAttempt).value_or(attempt.currentAttempt);
    if (best == 0 || best > current) savetoBestAttemptFile(current);

    if (attempt.currentAttempt == 1) savetoFirstAttemptFile(orZero(numberOf(saved.firstAttempt)) + 1);
    savetoCompletionsFile(orZero(numberOf(saved.completions)) + 1);

    attempt.currentPercent = 100;
    savetoCurrentPercentFile(attempt.currentPercent);
    attempt.currentAttempt = 0;
    savetoCurrentAttemptFile(attempt.currentAttempt);
}

void StatisticsStore::leaveLevel(const SavedStatistics& saved) {
    const double current = orZero(readNumber(S::CurrentPercent));
    const double best = orZero(readNumber(S::BestPercent));
    if (current > best) savetoBestPercentFile(current);
    savetoTotalPercentFile(current + orZero(numberOf(saved.totalPercent)));
}

SavedStatistics StatisticsStore::statisticsScreenLoad(SavedStatistics& saved, bool readAsText) {
    // Read as text, only a missing file is absent: a text that is no number is shown as it
    // stands. Read as numbers, such a file is absent too and gets its default.
    Numbers numbers;
    std::array<bool, statisticsCount> absent{};
    if (readAsText) {
        saved = loadTextFile();
        for (const StatisticsFile& row : statisticsFiles()) {
            numbers[indexOf(row.statistic)] = numberOf(saved.*row.saved);
            absent[indexOf(row.statistic)] = !(saved.*row.saved);
        }
    } else {
        saved = loadNumbersAsText(numbers);
        for (std::size_t i = 0; i < statisticsCount; ++i) absent[i] = !numbers[i];
    }
    // A file that could not be read is unknown, not absent: no default is written over it.
    for (std::size_t i = 0; i < statisticsCount; ++i)
        if (saved.unknown[i]) absent[i] = false;

    const std::optional<double>& totalPercent = numbers[indexOf(S::TotalPercent)];
    const std::optional<double>& totalAttempts = numbers[indexOf(S::TotalAttempt)];
    if (totalPercent && totalAttempts && *totalAttempts > 0) {
        // The average just written is no longer absent: a 0 must not overwrite it below.
        if (savetoAveragePercentFile(*totalPercent / *totalAttempts)) absent[indexOf(S::AveragePercent)] = false;
    }

    for (Statistic statistic : {S::CurrentAttempt, S::TotalAttempt, S::FirstAttempt, S::Completions, S::CurrentPercent,
                                S::BestPercent, S::TotalPercent, S::AveragePercent, S::BestAttempt})
        if (absent[indexOf(statistic)]) write(statistic, 0);

    saved = readAsText ? loadTextFile() : loadNumbersAsText(numbers);
    return saved;
}

}  // namespace drift
