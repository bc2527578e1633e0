#include "stats/statistics_store.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/documents.h"
#include "stats/leading_number.h"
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

StatisticsStore::StatisticsStore(Documents& documents, PlayMode mode, AttemptValues& attempt)
    : documents_(documents), mode_(mode), attempt_(attempt) {
    std::vector<std::string> names;
    for (const StatisticsFile& row : statisticsFiles()) names.emplace_back(fileName(row.statistic));
    documents_.claimFiles(names);
}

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

void StatisticsStore::loadOnce() const {
    if (loaded_) return;
    loaded_ = true;
    for (const StatisticsFile& row : statisticsFiles()) {
        DocumentRead got = documents_.read(fileName(row.statistic));
        if (got.status == DocumentRead::Status::Present) values_.*row.saved = std::move(got.text);
        values_.unknown[indexOf(row.statistic)] = got.status == DocumentRead::Status::Unreadable;
    }
}

bool StatisticsStore::save(Statistic statistic, double value) {
    // Sums of huge values from damaged files can overflow: "inf" would read back as no number at
    // all, so the value stays as it is instead.
    if (!std::isfinite(value) || unknown(statistic)) return false;
    const std::string text = textOf(statistic, value);
    savedValue(values_, statistic) = text;
    // The value above is the truth from now on, whatever the disk says: a write that fails there
    // is kept and tried again by the documents directory, and no later rule builds on an old file.
    documents_.replace(fileName(statistic), text);
    return true;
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
    loadOnce();
    return savedValue(values_, statistic);
}

std::optional<double> StatisticsStore::readNumber(Statistic statistic) const {
    return numberOf(readText(statistic));
}

bool StatisticsStore::unknown(Statistic statistic) const {
    loadOnce();
    return isUnknown(values_, statistic);
}

SavedStatistics StatisticsStore::loadTextFile() const {
    loadOnce();
    return values_;
}

SavedStatistics StatisticsStore::numbersAsText(Numbers& numbers) const {
    loadOnce();
    SavedStatistics shown;
    for (const StatisticsFile& row : statisticsFiles()) {
        const std::optional<double> number = numberOf(values_.*row.saved);
        numbers[indexOf(row.statistic)] = number;
        if (number) shown.*row.saved = textOf(row.statistic, *number);
    }
    shown.unknown = values_.unknown;
    return shown;
}

void StatisticsStore::startAttempt() {
    // Each rule's writes are one update: a run stopped half way through one never leaves, say, a
    // counted attempt in the current count but not in the total.
    const Documents::Update update(documents_);
    saved_ = loadTextFile();

    attempt_.currentPercent = 0;
    savetoCurrentPercentFile(attempt_.currentPercent);

    // A count that could not be read stays unknown: the attempt is not counted in it, and the
    // completion writes nothing that would build on it.
    attempt_.currentAttemptKnown = !unknown(S::CurrentAttempt);
    const std::optional<double> current = numberOf(saved_.currentAttempt);
    attempt_.currentAttempt = current ? *current + 1 : 1;
    savetoCurrentAttemptFile(attempt_.currentAttempt);

    const std::optional<double> total = numberOf(saved_.totalAttempt);
    savetoTotalAttemptFile(total ? *total + 1 : 1);

    // A value that holds no number is absent too, so a damaged file gets its default back. One that
    // could not be read stays unknown: its file is left as it is.
    for (Statistic statistic :
         {S::FirstAttempt, S::Completions, S::BestPercent, S::TotalPercent, S::AveragePercent, S::BestAttempt})
        if (!numberOf(savedValue(saved_, statistic)) && !isUnknown(saved_, statistic)) write(statistic, 0);

    saved_ = loadTextFile();
}

void StatisticsStore::progress() {
    savetoCurrentPercentFile(attempt_.currentPercent);
}

void StatisticsStore::completion() {
    const Documents::Update update(documents_);
    if (attempt_.currentAttemptKnown && !unknown(S::BestAttempt)) {
        const double best = orZero(readNumber(S::BestAttempt));
        const double current = readNumber(S::CurrentAttempt).value_or(attempt_.currentAttempt);
        if (best == 0 || best > current) savetoBestAttemptFile(current);
    }

    if (attempt_.currentAttemptKnown && attempt_.currentAttempt == 1)
        savetoFirstAttemptFile(orZero(numberOf(saved_.firstAttempt)) + 1);
    savetoCompletionsFile(orZero(numberOf(saved_.completions)) + 1);

    attempt_.currentPercent = 100;
    savetoCurrentPercentFile(attempt_.currentPercent);
    attempt_.currentAttempt = 0;
    savetoCurrentAttemptFile(attempt_.currentAttempt);
}

void StatisticsStore::leaveLevel() {
    // Both results are built on the current percent: with that unknown, neither is written.
    if (unknown(S::CurrentPercent)) return;
    const Documents::Update update(documents_);
    const double current = orZero(readNumber(S::CurrentPercent));
    const double best = orZero(readNumber(S::BestPercent));
    if (current > best) savetoBestPercentFile(current);
    savetoTotalPercentFile(current + orZero(numberOf(saved_.totalPercent)));
}

SavedStatistics StatisticsStore::statisticsScreenLoad(bool readAsText) {
    // Read as text, only a missing value is absent: a text that is no number is shown as it
    // stands. Read as numbers, such a value is absent too and gets its default.
    const Documents::Update update(documents_);
    Numbers numbers;
    std::array<bool, statisticsCount> absent{};
    if (readAsText) {
        saved_ = loadTextFile();
        for (const StatisticsFile& row : statisticsFiles()) {
            numbers[indexOf(row.statistic)] = numberOf(saved_.*row.saved);
            absent[indexOf(row.statistic)] = !(saved_.*row.saved);
        }
    } else {
        saved_ = numbersAsText(numbers);
        for (std::size_t i = 0; i < statisticsCount; ++i) absent[i] = !numbers[i];
    }
    // A value that could not be read is unknown, not absent: no default is written over it.
    for (std::size_t i = 0; i < statisticsCount; ++i)
        if (saved_.unknown[i]) absent[i] = false;

    const std::optional<double>& totalPercent = numbers[indexOf(S::TotalPercent)];
    const std::optional<double>& totalAttempts = numbers[indexOf(S::TotalAttempt)];
    if (totalPercent && totalAttempts && *totalAttempts > 0) {
        // The average just set is no longer absent: a 0 must not overwrite it below.
        if (savetoAveragePercentFile(*totalPercent / *totalAttempts)) absent[indexOf(S::AveragePercent)] = false;
    }

    for (Statistic statistic : {S::CurrentAttempt, S::TotalAttempt, S::FirstAttempt, S::Completions, S::CurrentPercent,
                                S::BestPercent, S::TotalPercent, S::AveragePercent, S::BestAttempt})
        if (absent[indexOf(statistic)]) write(statistic, 0);

    saved_ = readAsText ? loadTextFile() : numbersAsText(numbers);
    return saved_;
}

}  // namespace drift
