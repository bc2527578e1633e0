/*
 * Runs StatisticsStore against real files and compares three things afterwards: the bytes on disk,
 * the values the store keeps in memory and the AttemptValues it shares with its caller. A typical
 * test seeds some files, drives the store through startAttempt, progress, perhaps completion, and
 * leaveLevel, or loads the statistics screen, and then checks the results. The fixture holds the
 * directory, the documents, the shared values and the store, and many tests run once for each play
 * mode. Two plain tests check the table of file names and the number formats on which the others
 * build. The later tests put damaged, unreadable or unwritable files in the way and check what is
 * repaired, what is left alone and what counts on in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/documents.h"
#include "stats/leading_number.h"
#include "stats/number_text.h"
#include "stats/statistics_files.h"
#include "stats/statistics_store.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/test_files.h"
#include "tests/support/case_names.h"

namespace drift {

// Readable names for parameterised tests instead of raw bytes.
static void PrintTo(PlayMode mode, std::ostream* out) {
    *out << (mode == PlayMode::Normal ? "Normal" : "Blind");
}

namespace {

namespace fs = std::filesystem;
using drift::testing::freshDir;
using S = Statistic;

// The result also serves as a test name suffix, for which googletest accepts only letters, digits
// and underscores.
const char* modeName(PlayMode mode) {
    return mode == PlayMode::Normal ? "Normal" : "Blind";
}
PlayMode otherMode(PlayMode mode) {
    return mode == PlayMode::Normal ? PlayMode::Blind : PlayMode::Normal;
}

// Every file of the documents directory with its content.
using Files = std::map<std::string, std::string>;

// Deliberately not derived from ::testing::Test, so one fixture can be combined with Test or with
// TestWithParam of different types. The members depend on their declaration order: the documents
// need the directory, the store needs the documents and the attempt values, and the reference to
// the saved values needs the store. Reordering them would use objects before they are constructed.
class StoreFixture {
protected:
    explicit StoreFixture(PlayMode mode = PlayMode::Normal) : mode(mode), store(documents, mode, attempt) {}

    std::string name(Statistic statistic) const { return statisticsFileName(mode, statistic); }
    // Reads the disk directly and not through the store, so a test can tell what was really
    // written from what the store only remembers.
    std::optional<std::string> file(Statistic statistic) const { return fileAt(name(statistic)); }
    // A file that can't be opened gives an empty optional, while an empty file gives an empty
    // string. Binary mode keeps the bytes unchanged, so line breaks and NUL bytes can be compared
    // exactly.
    std::optional<std::string> fileAt(const std::string& fileName) const {
        std::ifstream in(dir / fileName, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the whole file behind the store's back, without adding a line break. The stream
    // closes on return, so the text is on disk before the store's next call.
    void put(Statistic statistic, const std::string& text) const {
        std::ofstream out(dir / name(statistic), std::ios::binary);
        out << text;
    }
    // Comparing this map with an expected one also catches files that shouldn't exist, not just
    // wrong contents.
    Files files() const {
        Files all;
        for (const auto& entry : fs::directory_iterator(dir))
            all[entry.path().filename().string()] = *fileAt(entry.path().filename().string());
        return all;
    }
    // The nine files of a mode with the given texts, in table order.
    static Files modeFiles(PlayMode mode, const std::vector<std::string>& texts) {
        Files expected;
        // The texts must hold at least statisticsCount entries, as the index isn't checked. Their
        // order is current, total, best and first attempt, completions, then current, best, total
        // and average percent.
        for (std::size_t i = 0; i < statisticsCount; ++i)
            expected[statisticsFileName(mode, statisticsFiles()[i].statistic)] = texts[i];
        return expected;
    }

    // One level visit as the level scene runs it: load, one progress step per percent, then a
    // completion or a death, then leaving the level.
    void playAttempt(int percent, bool completes) {
        // Starting sets the current percentage back to 0, so the loop counts from there even after
        // a completion left it at 100. With a percent of 0 no progress step runs, and the file
        // keeps the 0 from the start.
        store.startAttempt();
        for (int i = 0; i < percent; ++i) {
            attempt.currentPercent += 1;
            store.progress();
        }
        // The completion has to come before leaving: it sets the percentage to 100, and leaving
        // adds the percentage found at that moment to the total. An attempt that ran to 104 and
        // completes therefore adds 100.
        if (completes) store.completion();
        store.leaveLevel();
    }

    fs::path dir = freshDir();
    Documents documents{dir.string(), nullptr};
    PlayMode mode;
    // Shared with the store: tests set currentPercent here before calling progress, and read back
    // the attempt count that the store puts in.
    AttemptValues attempt;
    StatisticsStore store;
    /// The values the store read at the start of the attempt (or by the last screen load).
    const SavedStatistics& saved = store.saved();
};

// Uses the fixture's default, the normal mode. The leading colons matter in this file: inside
// namespace drift, a bare "testing" means drift::testing with its helpers, not googletest.
class StatisticsStoreTest : public StoreFixture, public ::testing::Test {};

class StatisticsStoreModeTest : public StoreFixture, public ::testing::TestWithParam<PlayMode> {
protected:
    // StoreFixture is constructed before the TestWithParam base. GetParam can be called this early
    // because it is static and googletest sets the parameter before it creates the test object.
    StatisticsStoreModeTest() : StoreFixture(GetParam()) {}
    // Each screen reads the way its mode's screen does: the normal one as numbers, the blind one as text.
    bool readAsText() const { return mode == PlayMode::Blind; }
};

INSTANTIATE_TEST_SUITE_P(Modes, StatisticsStoreModeTest, ::testing::Values(PlayMode::Normal, PlayMode::Blind),
                         [](const ::testing::TestParamInfo<PlayMode>& info) { return modeName(info.param); });

TEST(StatisticsFilesTest, EachModeHasNineFilesOfItsOwn) {
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"currentAttempt.txt", "currentBlindAttempt.txt"}, {"totalAttempt.txt", "totalBlindAttempt.txt"},
        {"bestAttempt.txt", "bestBlindAttempt.txt"},       {"firstAttempt.txt", "firstBlindAttempt.txt"},
        {"100Completions.txt", "100BlindCompletions.txt"}, {"currentPercent.txt", "currentBlindPercent.txt"},
        {"bestPercent.txt", "bestBlindPercent.txt"},       {"totalPercent.txt", "totalBlindPercent.txt"},
        {"averagePercent.txt", "averageBlindPercent.txt"},
    };
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < statisticsCount; ++i) {
        const Statistic statistic = statisticsFiles()[i].statistic;
        // Ties the value of each enumerator to its row in the table. A new statistic has to go to
        // the same position in both.
        EXPECT_EQ(static_cast<std::size_t>(statistic), i);
        EXPECT_STREQ(statisticsFileName(PlayMode::Normal, statistic), expected[i].first);
        EXPECT_STREQ(statisticsFileName(PlayMode::Blind, statistic), expected[i].second);
        distinct.insert(statisticsFileName(PlayMode::Normal, statistic));
        distinct.insert(statisticsFileName(PlayMode::Blind, statistic));
    }
    // With nine names for each mode the set must hold 18. A name used twice, within a mode or
    // across both, would make it smaller.
    EXPECT_EQ(distinct.size(), 2 * statisticsCount);

    SavedStatistics saved;
    saved.completions = "4";
    saved.averagePercent = "7.5";
    EXPECT_EQ(savedValue(saved, S::Completions), "4");
    EXPECT_EQ(savedValue(saved, S::AveragePercent), "7.5");
    // A field that was never filled stays an empty optional and isn't turned into "0".
    EXPECT_FALSE(savedValue(saved, S::BestAttempt));
}

// One value with its text in the three formats. A null twoDecimals leaves that format unchecked
// for the row.
struct TextCase {
    double value;
    const char* whole;
    const char* average;
    const char* twoDecimals;
};

// Whole values up to 2^53 = 9007199254740992 in size keep every digit in wholeNumberText; beyond
// that, or with a fraction, it falls back to 14 significant digits, as averageText uses
// throughout. So 123456789012345 stays as it is in the first and becomes 1.2345678901234e+14 in
// the second, where the tie rounds to the even digit. Negative zero loses its sign only in the
// first. 0.005 gives 0.01 because the nearest double lies slightly above 0.005.
TEST(NumberTextTest, FormatsAsTheFilesAndScreensNeed) {
    const TextCase cases[] = {
        {0, "0", "0", "0.00"},
        {-0.0, "0", "-0", "-0.00"},
        {12, "12", "12", "12.00"},
        {100, "100", "100", "100.00"},
        {-4, "-4", "-4", "-4.00"},
        {7.5, "7.5", "7.5", "7.50"},
        {20.0 / 3, "6.6666666666667", "6.6666666666667", "6.67"},
        {2.0 / 3, "0.66666666666667", "0.66666666666667", "0.67"},
        {123456789012345, "123456789012345", "1.2345678901234e+14", "123456789012345.00"},
        {1e15, "1000000000000000", "1e+15", "1000000000000000.00"},
        {1234567890123456, "1234567890123456", "1.2345678901235e+15", "1234567890123456.00"},
        {-1234567890123456, "-1234567890123456", "-1.2345678901235e+15", "-1234567890123456.00"},
        {9007199254740991, "9007199254740991", "9.007199254741e+15", "9007199254740991.00"},
        {9007199254740992, "9007199254740992", "9.007199254741e+15", "9007199254740992.00"},
        {9007199254740994, "9.007199254741e+15", "9.007199254741e+15", "9007199254740994.00"},
        {1234567890123456.25, "1.2345678901235e+15", "1.2345678901235e+15", nullptr},
        {1e300, "1e+300", "1e+300", nullptr},
        {0.005, "0.005", "0.005", "0.01"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(wholeNumberText(c.value), c.whole) << c.value;
        EXPECT_EQ(averageText(c.value), c.average) << c.value;
        if (c.twoDecimals) {
            EXPECT_EQ(twoDecimals(c.value), c.twoDecimals) << c.value;
        }
    }
    // The largest double in fixed point still fits.
    EXPECT_EQ(twoDecimals(1.7976931348623157e308).size(), 309u + 3u);
}

TEST_P(StatisticsStoreModeTest, FirstAttemptCreatesTheNineFilesOfItsModeOnly) {
    // One call both counts the attempt and creates the files that are missing: the two attempt
    // counts become 1 and the other seven get their default of 0.
    store.startAttempt();
    EXPECT_EQ(files(), modeFiles(mode, {"1", "1", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(attempt.currentAttempt, 1);
    EXPECT_EQ(attempt.currentPercent, 0);
    EXPECT_EQ(saved.currentAttempt, "1");
    EXPECT_EQ(saved.totalAttempt, "1");
    EXPECT_EQ(saved.averagePercent, "0");
    EXPECT_EQ(saved.bestAttempt, "0");
}

TEST_P(StatisticsStoreModeTest, CompletionAtTheFirstAttemptEver) {
    store.startAttempt();
    for (int i = 0; i < 57; ++i) {
        attempt.currentPercent += 1;
        store.progress();
    }
    EXPECT_EQ(file(S::CurrentPercent), "57");
    // The completion at once writes the percentage of 100, the best attempt, the first-attempt
    // completion and the completion count, and sets the current attempt back to 0. Best and total
    // percent still read 0 here, since they are written only on leaving.
    store.completion();
    EXPECT_EQ(attempt.currentPercent, 100);
    EXPECT_EQ(attempt.currentAttempt, 0);
    EXPECT_EQ(files(), modeFiles(mode, {"0", "1", "1", "1", "1", "100", "0", "0", "0"}));

    store.leaveLevel();
    EXPECT_EQ(file(S::BestPercent), "100");
    EXPECT_EQ(file(S::TotalPercent), "100");

    // The next attempt counts from 1 again, and its death shows its own percentage and count.
    playAttempt(20, false);
    EXPECT_EQ(attempt.currentAttempt, 1);
    EXPECT_EQ(store.readText(S::CurrentAttempt), "1");
    EXPECT_EQ(store.readText(S::CurrentPercent), "20");
    EXPECT_EQ(file(S::TotalAttempt), "2");
    // 100 from the completed attempt and 20 from this death. The best percent stays at 100 because
    // 20 doesn't beat it.
    EXPECT_EQ(file(S::TotalPercent), "120");
    EXPECT_EQ(file(S::BestPercent), "100");
    EXPECT_EQ(files().size(), statisticsCount);
}

// The state before a completion and the two results that depend on the attempt number. A best
// attempt of 0 stands for no completion yet, so the first completion replaces it whatever its
// number is.
struct BestAttemptCase {
    const char* bestBefore;
    int attemptOfCompletion;  // attempts since the last completion, this one included
    const char* bestAfter;
    const char* firstAfter;  // first-attempt completions, 4 before
};

std::ostream& operator<<(std::ostream& out, const BestAttemptCase& c) {
    return out << "best " << c.bestBefore << ", completion at attempt " << c.attemptOfCompletion;
}

class BestAttemptTest : public StoreFixture, public ::testing::TestWithParam<BestAttemptCase> {};

TEST_P(BestAttemptTest, CompletionKeepsTheFewestAttempts) {
    const BestAttemptCase& c = GetParam();
    put(S::BestAttempt, c.bestBefore);
    put(S::FirstAttempt, "4");
    put(S::Completions, "9");
    // Starting an attempt adds 1, so the file gets one less than the number wanted: 6 for a
    // completion at attempt 7. For attempt 1 the file is left out, which also covers the count
    // beginning from a missing file.
    if (c.attemptOfCompletion > 1) put(S::CurrentAttempt, std::to_string(c.attemptOfCompletion - 1));
    store.startAttempt();
    // Checks the arrangement itself; with a wrong attempt number the expectations below would say
    // nothing about the completion.
    ASSERT_EQ(attempt.currentAttempt, c.attemptOfCompletion);
    store.completion();
    EXPECT_EQ(file(S::BestAttempt), c.bestAfter);
    // Rises from 4 to 5 only in the cases that complete at attempt 1. The completions go from 9 to
    // 10 in every case.
    EXPECT_EQ(file(S::FirstAttempt), c.firstAfter);
    EXPECT_EQ(file(S::Completions), "10");
    EXPECT_EQ(file(S::CurrentAttempt), "0");
    EXPECT_EQ(file(S::CurrentPercent), "100");
}

INSTANTIATE_TEST_SUITE_P(Cases, BestAttemptTest,
                         ::testing::Values(BestAttemptCase{"0", 7, "7", "4"}, BestAttemptCase{"5", 7, "5", "4"},
                                           BestAttemptCase{"5", 3, "3", "4"}, BestAttemptCase{"5", 5, "5", "4"},
                                           BestAttemptCase{"5", 1, "1", "5"}, BestAttemptCase{"0", 1, "1", "5"},
                                           // damaged or missing best attempts count as 0: no completion yet
                                           BestAttemptCase{"junk", 4, "4", "4"}, BestAttemptCase{"", 2, "2", "4"}),
                         [](const ::testing::TestParamInfo<BestAttemptCase>& info) {
                             // The text goes through caseName because one of the cases is the
                             // empty string, and the attempt number keeps the cases that share a
                             // best attempt of 5 apart.
                             return "best" + testing::caseName(info.param.bestBefore) + "CompletedAtAttempt" +
                                    std::to_string(info.param.attemptOfCompletion);
                         });

TEST_F(StatisticsStoreTest, DeathsRaiseTheBestPercentOnlyWhenBeaten) {
    put(S::BestPercent, "50");
    put(S::TotalPercent, "100");
    // 37 doesn't beat the stored 50, yet it still goes into the total: 100 + 37 = 137. The next
    // death at 62 beats 50 and makes the total 199.
    playAttempt(37, false);
    EXPECT_EQ(file(S::BestPercent), "50");
    EXPECT_EQ(file(S::TotalPercent), "137");
    playAttempt(62, false);
    EXPECT_EQ(file(S::BestPercent), "62");
    EXPECT_EQ(file(S::TotalPercent), "199");
    EXPECT_EQ(file(S::TotalAttempt), "2");
    // Deaths never reset the current attempt, so without a completion it grows in step with the
    // total count.
    EXPECT_EQ(file(S::CurrentAttempt), "2");
}

TEST_F(StatisticsStoreTest, BestPercentCanPassAHundredButACompletionRecordsExactlyAHundred) {
    playAttempt(103, false);
    EXPECT_EQ(file(S::BestPercent), "103");
    EXPECT_EQ(file(S::TotalPercent), "103");
    // The percentage can run past 100 before the finish line is touched; the completion resets it.
    playAttempt(104, true);
    EXPECT_EQ(file(S::CurrentPercent), "100");
    EXPECT_EQ(file(S::BestPercent), "103");
    // 103 from the death plus exactly 100 from the completion, not the 104 that was reached. The
    // best percent also keeps its 103, because the completion counts as 100 there too.
    EXPECT_EQ(file(S::TotalPercent), "203");
}

TEST_F(StatisticsStoreTest, LeavingUsesTheTotalPercentLoadedAtTheStart) {
    put(S::TotalPercent, "10");
    // Reads the total of 10 into memory. Leaving adds the 5 to that value and gives 15, where
    // reading the file again would give 505.
    store.startAttempt();
    // Something else changes the file during the attempt; the store's own value stands.
    put(S::TotalPercent, "500");
    attempt.currentPercent = 5;
    store.progress();
    store.leaveLevel();
    EXPECT_EQ(file(S::TotalPercent), "15");
}

TEST_F(StatisticsStoreTest, CompletionUsesTheCountsLoadedAtTheStart) {
    put(S::FirstAttempt, "2");
    put(S::Completions, "3");
    store.startAttempt();
    put(S::FirstAttempt, "40");
    put(S::Completions, "50");
    // There is no attempt file, so this is attempt 1 and both counts rise. They become 3 and 4
    // from the loaded 2 and 3; 41 and 51 would mean that the files were read again.
    store.completion();
    EXPECT_EQ(file(S::FirstAttempt), "3");
    EXPECT_EQ(file(S::Completions), "4");
}

// Separates the average as stored, with up to 14 significant digits, from the two decimals shown:
// 20 over 3 attempts is stored as 6.6666666666667 and shown as 6.67.
struct AverageCase {
    const char* totalPercent;
    const char* totalAttempts;
    const char* averageBefore;
    const char* averageFile;
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const AverageCase& c) {
    return out << c.totalPercent << " over " << c.totalAttempts << " attempts";
}

class AverageTest : public StoreFixture, public ::testing::TestWithParam<std::tuple<PlayMode, AverageCase>> {
protected:
    AverageTest() : StoreFixture(std::get<0>(GetParam())) {}
};

TEST_P(AverageTest, StatisticsScreenRecomputesTheAverage) {
    const AverageCase& c = std::get<1>(GetParam());
    put(S::TotalPercent, c.totalPercent);
    put(S::TotalAttempt, c.totalAttempts);
    put(S::AveragePercent, c.averageBefore);
    // Loading the screen divides the total percent by the total attempts, writes the result to the
    // average file and returns the values to show.
    const SavedStatistics shown = store.statisticsScreenLoad(mode == PlayMode::Blind);
    EXPECT_EQ(file(S::AveragePercent), c.averageFile);
    ASSERT_TRUE(shown.averagePercent);
    EXPECT_EQ(*shown.averagePercent, c.averageFile);
    // Takes the text to the displayed form, through leadingNumber and then twoDecimals. The number
    // is asserted first because it is dereferenced next.
    const std::optional<double> number = leadingNumber(*shown.averagePercent);
    ASSERT_TRUE(number);
    EXPECT_EQ(twoDecimals(*number), c.shown);
    // The load also refreshes the store's own values, so later readers of saved get the new
    // average and not the one from before.
    EXPECT_EQ(saved.averagePercent, shown.averagePercent);
}

// 30 over 4 gives 7.5, and 0 over 5 replaces an old 9 with 0. The division takes place only for a
// positive attempt count: with 0 or -2 attempts the stored 12.5 stays, so a division by zero can't
// reach the file.
INSTANTIATE_TEST_SUITE_P(Cases, AverageTest,
                         ::testing::Combine(::testing::Values(PlayMode::Normal, PlayMode::Blind),
                                            ::testing::Values(AverageCase{"30", "4", "0", "7.5", "7.50"},
                                                              AverageCase{"20", "3", "0", "6.6666666666667", "6.67"},
                                                              AverageCase{"300", "3", "1", "100", "100.00"},
                                                              AverageCase{"0", "5", "9", "0", "0.00"},
                                                              // no attempts yet: the stored average stays
                                                              AverageCase{"30", "0", "12.5", "12.5", "12.50"},
                                                              AverageCase{"30", "-2", "12.5", "12.5", "12.50"})),
                         [](const ::testing::TestParamInfo<std::tuple<PlayMode, AverageCase>>& info) {
                             // The running index keeps the names unique, as the average cases
                             // carry no label of their own.
                             return std::string(modeName(std::get<0>(info.param))) + "_" + std::to_string(info.index);
                         });

TEST_P(StatisticsStoreModeTest, AverageOfFourPlayedAttempts) {
    // 10 + 5 + 15 + 0 = 30 over 4 attempts gives the 7.5 below. The attempt with 0 percent adds
    // nothing to the total but does count in the divisor, and as the last one it leaves the
    // current percent at 0.
    for (int percent : {10, 5, 15, 0}) playAttempt(percent, false);
    const SavedStatistics shown = store.statisticsScreenLoad(readAsText());
    EXPECT_EQ(shown.averagePercent, "7.5");
    EXPECT_EQ(shown.totalPercent, "30");
    EXPECT_EQ(shown.totalAttempt, "4");
    EXPECT_EQ(shown.currentAttempt, "4");
    EXPECT_EQ(shown.bestPercent, "15");
    EXPECT_EQ(shown.currentPercent, "0");
    EXPECT_EQ(files().size(), statisticsCount);
}

TEST_P(StatisticsStoreModeTest, StatisticsScreenBeforeAnyAttemptCreatesNineZeros) {
    const std::vector<std::string> zeros(statisticsCount, "0");
    // The load creates the missing files itself, so the screen can be opened before a level was
    // ever played.
    SavedStatistics shown = store.statisticsScreenLoad(readAsText());
    EXPECT_EQ(files(), modeFiles(mode, zeros));
    // Each table row holds a pointer to its member of SavedStatistics, which lets the loop reach
    // all nine fields without naming them.
    for (const StatisticsFile& row : statisticsFiles()) EXPECT_EQ(shown.*row.saved, "0");

    // Still no attempt: total attempts is 0, so the average is not recomputed.
    shown = store.statisticsScreenLoad(readAsText());
    EXPECT_EQ(files(), modeFiles(mode, zeros));
    EXPECT_EQ(shown.averagePercent, "0");
    EXPECT_EQ(saved.averagePercent, "0");

    // The other mode's screen starts from nothing as well.
    StatisticsStore other(documents, otherMode(mode), attempt);
    // The flag is reversed because this store belongs to the other mode: in the normal run it is
    // the blind store, which reads its values as text.
    other.statisticsScreenLoad(mode == PlayMode::Normal);
    Files both = modeFiles(mode, zeros);
    const Files otherFiles = modeFiles(otherMode(mode), zeros);
    // The insert drops no entry, because the file names of the two modes differ. The result is 18
    // files that all hold "0".
    both.insert(otherFiles.begin(), otherFiles.end());
    EXPECT_EQ(files(), both);
}

TEST_P(StatisticsStoreModeTest, AModeNeverTouchesTheOtherModesFiles) {
    // The second store gets attempt values of its own. Sharing the fixture's would let one store's
    // counts and percentages change those of the other.
    AttemptValues otherAttempt;
    StatisticsStore other(documents, otherMode(mode), otherAttempt);
    other.startAttempt();
    otherAttempt.currentPercent = 44;
    other.progress();
    other.leaveLevel();
    // Taken after the other mode has played, so the comparison below runs against files with real
    // values in them, such as a best percent of 44.
    const Files before = files();

    playAttempt(12, false);
    playAttempt(30, true);
    store.statisticsScreenLoad(readAsText());

    for (const StatisticsFile& row : statisticsFiles()) {
        const std::string otherName = statisticsFileName(otherMode(mode), row.statistic);
        EXPECT_EQ(fileAt(otherName), before.at(otherName)) << otherName;
    }
    EXPECT_EQ(file(S::Completions), "1");
    // The death was attempt 1, so the completion came at attempt 2. The other mode's attempt has
    // no part in this count.
    EXPECT_EQ(file(S::BestAttempt), "2");
    EXPECT_EQ(files().size(), 2 * statisticsCount);
    EXPECT_EQ(other.readText(S::CurrentAttempt), "1");
    EXPECT_EQ(other.readText(S::BestPercent), "44");
}

// The text is put into both the current and the total attempt file, so one expected file text
// serves for both.
struct DamagedCountCase {
    const char* label;
    std::string text;
    double attemptAfter;  // current attempt counted by the start of the attempt
    const char* fileAfter;
};

std::ostream& operator<<(std::ostream& out, const DamagedCountCase& c) {
    return out << c.label;
}

class DamagedCountTest : public StoreFixture, public ::testing::TestWithParam<DamagedCountCase> {};

TEST_P(DamagedCountTest, DamagedAttemptCountIsTheNumberItBeginsWithOrAbsent) {
    const DamagedCountCase& c = GetParam();
    put(S::CurrentAttempt, c.text);
    put(S::TotalAttempt, c.text);
    // Each count is read as the number its text begins with, raised by 1 and written back clean:
    // "3junk" becomes "4" and " 4\n" becomes "5".
    store.startAttempt();
    EXPECT_EQ(attempt.currentAttempt, c.attemptAfter);
    EXPECT_EQ(file(S::CurrentAttempt), c.fileAfter);
    EXPECT_EQ(file(S::TotalAttempt), c.fileAfter);
    EXPECT_EQ(saved.currentAttempt, c.fileAfter);
}

// Text without a number counts as absent and starts at 1; 400 nines belong here because they
// exceed the range of a double. Negative and fractional counts are taken as they are: -5 becomes
// -4 and 7.5 becomes 8.5. At 1e20 neighbouring doubles lie 16384 apart, so adding 1 changes
// nothing, and the text takes the exponent form.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCountTest,
    ::testing::Values(DamagedCountCase{"empty", "", 1, "1"}, DamagedCountCase{"text", "abc", 1, "1"},
                      DamagedCountCase{"negative", "-5", -4, "-4"},
                      DamagedCountCase{"hugeDigits", std::string(400, '9'), 1, "1"},
                      DamagedCountCase{"binary", std::string("\0\xff\x01", 3), 1, "1"},
                      DamagedCountCase{"numberThenJunk", "3junk", 4, "4"},
                      DamagedCountCase{"lineBreak", " 4\n", 5, "5"}, DamagedCountCase{"fraction", "7.5", 8.5, "8.5"},
                      DamagedCountCase{"infinity", "inf", 1, "1"}, DamagedCountCase{"big", "1e20", 1e20, "1e+20"}),
    [](const ::testing::TestParamInfo<DamagedCountCase>& info) { return std::string(info.param.label); });

// Tests a value that the start of an attempt loads but doesn't count up. That shows the repair on
// its own, before a completion adds 1.
struct DamagedValueCase {
    const char* label;
    std::string text;
    std::optional<std::string> afterStart;  // the file after the start of an attempt
    const char* completionsAfter;           // completions after a completion of that attempt
};

std::ostream& operator<<(std::ostream& out, const DamagedValueCase& c) {
    return out << c.label;
}

class DamagedValueTest : public StoreFixture, public ::testing::TestWithParam<DamagedValueCase> {};

TEST_P(DamagedValueTest, AValueThatIsNoNumberGetsItsDefault) {
    const DamagedValueCase& c = GetParam();
    put(S::Completions, c.text);
    store.startAttempt();
    // Only text without a leading number is replaced by "0". "5x" begins with a number, so the
    // file keeps its exact bytes until the completion writes 5 + 1 = "6".
    EXPECT_EQ(file(S::Completions), c.afterStart);
    EXPECT_EQ(saved.completions, c.afterStart);
    store.completion();
    EXPECT_EQ(file(S::Completions), c.completionsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedValueTest,
    ::testing::Values(DamagedValueCase{"empty", "", "0", "1"}, DamagedValueCase{"text", "abc", "0", "1"},
                      DamagedValueCase{"negative", "-3", "-3", "-2"},
                      DamagedValueCase{"hugeDigits", std::string(400, '9'), "0", "1"},
                      DamagedValueCase{"binary", std::string("\x80\0\xfe", 3), "0", "1"},
                      DamagedValueCase{"numberThenJunk", "5x", "5x", "6"}, DamagedValueCase{"nan", "nan", "0", "1"}),
    [](const ::testing::TestParamInfo<DamagedValueCase>& info) { return std::string(info.param.label); });

// Each case builds its own directory, documents and store in the loop, so no total or best percent
// carries over from one case to the next.
TEST(StatisticsStoreDamageTest, ADamagedBestPercentCountsAsItsNumberOrIsReplaced) {
    struct Case {
        const char* label;
        std::string bestBefore;
        int percent;
        std::string bestAfter;
    };
    const Case cases[] = {
        {"beatenNumberThenJunk", "12junk", 20, "20"},
        {"unbeatenNumberThenJunk", "12junk", 5, "12junk"},
        {"noNumberGetsItsZero", std::string("\0\0", 2), 0, "0"},
    };
    for (const Case& c : cases) {
        const fs::path dir = freshDir();
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the store reads it.
        std::ofstream(dir / "bestPercent.txt", std::ios::binary) << c.bestBefore;
        Documents documents(dir.string(), nullptr);
        AttemptValues attempt;
        StatisticsStore store(documents, PlayMode::Normal, attempt);
        store.startAttempt();
        attempt.currentPercent = c.percent;
        store.progress();
        store.leaveLevel();
        // "12junk" counts as 12. An attempt at 20 beats it and rewrites the file, while an attempt
        // at 5 leaves the text as it was, junk included. Two NUL bytes are no number and are
        // replaced by "0".
        EXPECT_EQ(drift::testing::fileText(dir / "bestPercent.txt"), c.bestAfter) << c.label;
        EXPECT_EQ(drift::testing::fileText(dir / "totalPercent.txt"), std::to_string(c.percent)) << c.label;
    }
}

TEST_F(StatisticsStoreTest, NormalScreenShowsNumbersAndRepairsWhatIsNoNumber) {
    put(S::TotalPercent, "30abc");
    put(S::TotalAttempt, " 4\n");
    put(S::BestPercent, "-7");
    put(S::Completions, "junk");
    put(S::BestAttempt, std::string(400, '9'));
    // False asks for numbers: the values shown are the numbers the texts begin with, so "30abc"
    // shows as "30" and " 4\n" as "4". The average comes from the same numbers, 30 / 4 = 7.5.
    const SavedStatistics shown = store.statisticsScreenLoad(false);
    EXPECT_EQ(file(S::AveragePercent), "7.5");
    EXPECT_EQ(shown.totalPercent, "30");
    EXPECT_EQ(shown.totalAttempt, "4");
    EXPECT_EQ(shown.bestPercent, "-7");
    EXPECT_EQ(shown.completions, "0");
    // The 400 nines overflow a double and are treated like "junk": the screen shows the default of
    // 0.
    EXPECT_EQ(shown.bestAttempt, "0");
    EXPECT_EQ(file(S::Completions), "0");
    EXPECT_EQ(file(S::TotalPercent), "30abc");  // a number after all: left as it stands
}

TEST_F(StatisticsStoreTest, BlindScreenShowsTheTextsAsTheyStand) {
    StatisticsStore blind(documents, PlayMode::Blind, attempt);
    // The fixture's put would write the normal mode's files, as it takes the names from the
    // fixture's own mode.
    auto putBlind = [&](Statistic statistic, const std::string& text) {
        std::ofstream(dir / statisticsFileName(PlayMode::Blind, statistic), std::ios::binary) << text;
    };
    putBlind(S::TotalPercent, "30abc");
    putBlind(S::TotalAttempt, " 4\n");
    putBlind(S::Completions, "junk");
    putBlind(S::BestAttempt, std::string("\x01\xff", 2));
    const SavedStatistics shown = blind.statisticsScreenLoad(true);
    // Even when the texts are shown unchanged, the average is computed from the numbers they begin
    // with: 30 from "30abc" and 4 from " 4\n".
    EXPECT_EQ(blind.readText(S::AveragePercent), "7.5");
    EXPECT_EQ(shown.averagePercent, "7.5");
    EXPECT_EQ(shown.totalPercent, "30abc");
    EXPECT_EQ(shown.totalAttempt, " 4\n");
    EXPECT_EQ(shown.completions, "junk");
    EXPECT_EQ(shown.bestAttempt, std::string("\x01\xff", 2));
    // No file was there for this one, so its default is shown. The screen shows a text without a
    // number as it stands, but fills in a missing file.
    EXPECT_EQ(shown.currentAttempt, "0");
    EXPECT_EQ(blind.saved().completions, "junk");
}

TEST_P(StatisticsStoreModeTest, AverageWrittenByTheScreenIsNotOverwrittenWithZero) {
    // The average file is gone but the totals are there: the fresh average must stay.
    put(S::TotalPercent, "90");
    put(S::TotalAttempt, "4");
    const SavedStatistics shown = store.statisticsScreenLoad(readAsText());
    // 90 over 4 attempts. Writing the default for the missing file after this calculation would
    // put "0" in its place, so the order of the two steps matters.
    EXPECT_EQ(file(S::AveragePercent), "22.5");
    EXPECT_EQ(shown.averagePercent, "22.5");
}

TEST_F(StatisticsStoreTest, AFileRemovedDuringTheRunChangesNothingTheStoreKnows) {
    put(S::CurrentAttempt, "5");
    put(S::BestAttempt, "9");
    store.startAttempt();
    // The attempt is already counted as 6 in memory. The completion has to use that number, which
    // beats the stored best of 9, and then writes the count of 0 into a new file.
    fs::remove(dir / name(S::CurrentAttempt));
    store.completion();
    EXPECT_EQ(file(S::BestAttempt), "6");
    EXPECT_EQ(file(S::CurrentAttempt), "0");
}

TEST_F(StatisticsStoreTest, UnwritableDirectoryNeverStopsTheRules) {
    std::ofstream(dir / "plain") << "x";
    // The parent of this path is a regular file, so no directory can be created below it and
    // writing fails whatever the user's rights are.
    Documents broken((dir / "plain" / "docs").string(), nullptr);
    broken.setWarningSink([](const std::string&) {});
    // Shares the fixture's attempt values, though its documents point to the broken path. The
    // fixture's own store isn't used here.
    StatisticsStore unwritable(broken, PlayMode::Normal, attempt);
    unwritable.startAttempt();
    EXPECT_EQ(attempt.currentAttempt, 1);
    // The values count on in memory, where the rest of the run reads them.
    EXPECT_EQ(unwritable.saved().currentAttempt, "1");
    attempt.currentPercent = 40;
    unwritable.progress();
    unwritable.completion();
    EXPECT_EQ(attempt.currentPercent, 100);
    EXPECT_EQ(attempt.currentAttempt, 0);
    unwritable.leaveLevel();
    // Reading from disk would find nothing here, so these values can only come from memory: the
    // count reset by the completion, the best of 100, and an average of 100 over 1 attempt.
    const SavedStatistics shown = unwritable.statisticsScreenLoad(false);
    EXPECT_EQ(shown.currentAttempt, "0");
    EXPECT_EQ(shown.bestPercent, "100");
    EXPECT_EQ(shown.averagePercent, "100");
    // The map must hold just the file that blocks the path, which shows that nothing was written
    // next to it either.
    EXPECT_EQ(files(), (Files{{"plain", "x"}}));
}

TEST_F(StatisticsStoreTest, WritersWriteTheirOwnFileInTheirFormat) {
    // Pairs a writer, given as a pointer to a member function, with the one statistic whose file
    // it must write.
    struct WriterCase {
        bool (StatisticsStore::*writer)(double);
        Statistic statistic;
        double value;
        const char* text;
    };
    const WriterCase cases[] = {
        {&StatisticsStore::savetoCurrentAttemptFile, S::CurrentAttempt, 3, "3"},
        {&StatisticsStore::savetoTotalAttemptFile, S::TotalAttempt, 12, "12"},
        {&StatisticsStore::savetoBestAttemptFile, S::BestAttempt, 2, "2"},
        {&StatisticsStore::savetoFirstAttemptFile, S::FirstAttempt, 1, "1"},
        {&StatisticsStore::savetoCompletionsFile, S::Completions, 4, "4"},
        {&StatisticsStore::savetoCurrentPercentFile, S::CurrentPercent, 100, "100"},
        {&StatisticsStore::savetoBestPercentFile, S::BestPercent, 103, "103"},
        {&StatisticsStore::savetoTotalPercentFile, S::TotalPercent, 123456789012345, "123456789012345"},
        {&StatisticsStore::savetoAveragePercentFile, S::AveragePercent, 20.0 / 3, "6.6666666666667"},
    };
    for (const WriterCase& c : cases) {
        EXPECT_TRUE((store.*c.writer)(c.value));
        // The average goes through the format with 14 digits, so 20 / 3 is cut to 6.6666666666667,
        // while the total percent keeps all 15 digits of its whole number.
        EXPECT_EQ(file(c.statistic), c.text) << name(c.statistic);
    }
    EXPECT_EQ(files().size(), statisticsCount);
    // Reads the files back after all writers have run. A writer that wrote to another's file would
    // show up here as a wrong text, even if its own check passed.
    const SavedStatistics loaded = store.loadTextFile();
    for (const WriterCase& c : cases) EXPECT_EQ(savedValue(loaded, c.statistic), c.text);
}

TEST_F(StatisticsStoreTest, CountsBeyondFourteenDigitsKeepEveryDigit) {
    // Both counts are longer than 14 digits but still below 2^53, up to where a double holds each
    // whole number exactly. Adding 1 is therefore exact, and only the choice of text format could
    // lose digits.
    put(S::CurrentAttempt, "1234567890123456");
    put(S::TotalAttempt, "9007199254740990");
    store.startAttempt();
    EXPECT_EQ(file(S::CurrentAttempt), "1234567890123457");
    EXPECT_EQ(file(S::TotalAttempt), "9007199254740991");
    EXPECT_EQ(attempt.currentAttempt, 1234567890123457.0);
    EXPECT_EQ(wholeNumberText(attempt.currentAttempt), "1234567890123457");
    // The normal screen reads numbers and writes them back as text: still every digit.
    const SavedStatistics shown = store.statisticsScreenLoad(false);
    EXPECT_EQ(shown.currentAttempt, "1234567890123457");
    EXPECT_EQ(shown.totalAttempt, "9007199254740991");
}

// A file that exists but cannot be read: the rules play on with its default in memory, its value
// is marked unknown, and its file keeps what it held.
TEST_F(StatisticsStoreTest, UnreadableFilesAreNeverOverwrittenByAnAttemptOrTheScreen) {
    // Permission bits don't keep root from reading a file, so the body has to run as an ordinary
    // user for the files to be unreadable at all.
    drift::testing::asOrdinaryUser(dir, [this] {
        put(S::CurrentAttempt, "41");
        put(S::TotalAttempt, "99");
        put(S::BestPercent, "88");
        put(S::TotalPercent, "1234");
        for (Statistic statistic : {S::TotalAttempt, S::BestPercent})
            fs::permissions(dir / name(statistic), fs::perms::none);
        std::vector<std::string> warnings;
        documents.setWarningSink([&warnings](const std::string& line) { warnings.push_back(line); });

        playAttempt(37, false);
        // The readable count goes on from 41 to 42, although the total beside it can't be read.
        // One unknown value doesn't hold up the others.
        EXPECT_EQ(attempt.currentAttempt, 42);
        EXPECT_TRUE(isUnknown(saved, S::TotalAttempt));
        EXPECT_TRUE(isUnknown(saved, S::BestPercent));
        EXPECT_FALSE(isUnknown(saved, S::CurrentAttempt));
        // The field stays empty as well as marked, so a caller can't take the default the rules
        // play on with for a value that was read.
        EXPECT_FALSE(saved.totalAttempt);
        playAttempt(100, true);
        // Neither way of reading may turn an unknown value into a number on the screen.
        for (bool asText : {false, true}) {
            const SavedStatistics shown = store.statisticsScreenLoad(asText);
            EXPECT_TRUE(isUnknown(shown, S::TotalAttempt)) << asText;
            EXPECT_FALSE(shown.totalAttempt) << asText;
            EXPECT_FALSE(shown.bestPercent) << asText;
        }

        for (Statistic statistic : {S::TotalAttempt, S::BestPercent})
            fs::permissions(dir / name(statistic), fs::perms::owner_read | fs::perms::owner_write);
        // These checks need the permissions restored just above, since the fixture reads the files
        // from disk like anyone else. The old contents show that two attempts and two screen loads
        // wrote nothing over them.
        EXPECT_EQ(file(S::TotalAttempt), "99");
        EXPECT_EQ(file(S::BestPercent), "88");
        // The readable ones count on as usual.
        EXPECT_EQ(file(S::CurrentAttempt), "0");
        // 1234 + 37 from the death + 100 from the completion.
        EXPECT_EQ(file(S::TotalPercent), "1371");
        EXPECT_EQ(file(S::Completions), "1");
        // One warning for each of the two unreadable files, although both attempts and both screen
        // loads had to deal with them.
        ASSERT_EQ(warnings.size(), 2u);
    });
}

// An attempt count that could not be read is no count of 1: a completion then writes neither the
// best attempts nor the first-attempt completions, which would both be built on it.
TEST_F(StatisticsStoreTest, AnUnknownAttemptCountWritesNothingThatDependsOnIt) {
    put(S::CurrentAttempt, "44");
    put(S::BestAttempt, "43");
    put(S::FirstAttempt, "44");
    put(S::Completions, "7");
    fs::remove(dir / name(S::CurrentAttempt));
    // A directory in the file's place can't be read as a file. The nested one keeps it from being
    // empty, so a plain remove fails on it, and the test can check at the end that it is still
    // there.
    fs::create_directories(dir / name(S::CurrentAttempt) / "inside");
    documents.setWarningSink([](const std::string&) {});
    playAttempt(100, true);
    EXPECT_FALSE(attempt.currentAttemptKnown);
    // Had the unknown count been taken as attempt 1, this best would have dropped from 43 to 1 and
    // the first-attempt completions would have risen from 44 to 45.
    EXPECT_EQ(file(S::BestAttempt), "43");
    EXPECT_EQ(file(S::FirstAttempt), "44");
    // What does not depend on it counts on.
    EXPECT_EQ(file(S::Completions), "8");
    EXPECT_EQ(file(S::BestPercent), "100");
    EXPECT_TRUE(fs::is_directory(dir / name(S::CurrentAttempt) / "inside"));
}

// A percent that could not be read adds nothing to the total and raises no best percent.
TEST_F(StatisticsStoreTest, AnUnknownCurrentPercentAddsNothingOnLeaving) {
    put(S::BestPercent, "30");
    put(S::TotalPercent, "48");
    fs::create_directories(dir / name(S::CurrentPercent) / "inside");
    documents.setWarningSink([](const std::string&) {});
    // Counted as usual, 46 would beat the best of 30 and raise the total from 48 to 94. Both stay,
    // because leaving depends on a percentage that is marked unknown. The attempt itself is still
    // counted.
    playAttempt(46, false);
    EXPECT_EQ(file(S::BestPercent), "30");
    EXPECT_EQ(file(S::TotalPercent), "48");
    EXPECT_EQ(file(S::TotalAttempt), "1");
}

TEST_P(StatisticsStoreModeTest, AnythingInAFilesPlaceIsUnknownAndLeftAlone) {
    // Works as root too: a directory cannot be read as a file.
    put(S::CurrentAttempt, "3");
    put(S::TotalPercent, "500");
    fs::create_directories(dir / name(S::TotalAttempt) / "inside");
    fs::create_directories(dir / name(S::AveragePercent) / "inside");
    documents.setWarningSink([](const std::string&) {});
    playAttempt(10, false);
    // The total percent rises to 510, but without a known number of attempts there is nothing to
    // divide it by, so the average can't be recomputed and stays unknown as well.
    const SavedStatistics shown = store.statisticsScreenLoad(readAsText());
    EXPECT_TRUE(isUnknown(shown, S::TotalAttempt));
    EXPECT_TRUE(isUnknown(shown, S::AveragePercent));
    EXPECT_FALSE(shown.averagePercent);
    EXPECT_EQ(shown.currentAttempt, "4");
    EXPECT_EQ(shown.totalPercent, "510");
    EXPECT_TRUE(fs::is_directory(dir / name(S::TotalAttempt) / "inside"));
    EXPECT_TRUE(fs::is_directory(dir / name(S::AveragePercent) / "inside"));
}

TEST_F(StatisticsStoreTest, ASumTooLargeForADoubleLeavesTheFileAsItIs) {
    put(S::TotalPercent, "1.7e308");
    store.startAttempt();
    // Each number alone fits into a double, but their sum of 3.4e308 is above the largest one,
    // about 1.8e308, and becomes infinity.
    attempt.currentPercent = 1.7e308;
    store.progress();
    store.leaveLevel();
    // The spelling tells the two outcomes apart: "1.7e308" is the text put in by the test, so the
    // file wasn't rewritten, while the best percent has the store's own form with "e+308".
    EXPECT_EQ(file(S::TotalPercent), "1.7e308");
    EXPECT_EQ(file(S::BestPercent), "1.7e+308");
    // The writers refuse infinity and NaN, report this by returning false and leave the file
    // alone: the average keeps the 0 and the total attempts the 1 from the start of the attempt.
    EXPECT_FALSE(store.savetoAveragePercentFile(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(store.savetoTotalAttemptFile(std::nan("")));
    EXPECT_EQ(file(S::AveragePercent), "0");
    EXPECT_EQ(file(S::TotalAttempt), "1");
}

}  // namespace
}  // namespace drift
