// The statistics screens: the values they show for known sets of files, when they bring the
// statistics up to date, their objects, and their any-touch buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

#include "screens/statistics_screen.h"
#include "stats/statistics.h"
#include "stats/statistics_files.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

using S = Statistic;
using Texts = std::array<std::string, 6>;

// The same name serves to find the route, to wait for the scene and to pick its events out of the
// trace.
const char* sceneOf(PlayMode mode) {
    return mode == PlayMode::Normal ? "stats" : "blindStats";
}

// The six value objects in row order.
std::array<std::string, 6> valueNames(PlayMode mode) {
    // The order must match Texts in the cases below. The last object, despite its name, shows
    // Statistic::BestAttempt and not FirstAttempt: the case thirtyOverFour stores 2 and 0 for them
    // and expects 2.
    if (mode == PlayMode::Normal)
        return {"currentAttempt1", "totalAttempt1",   "bestPercent1",
                "averagePercent1", "hundredPercent1", "firstAttempt1"};
    return {"currentBlindAttempt1", "totalBlindAttempt1",   "bestBlindPercent1",
            "averageBlindPercent1", "hundredBlindPercent1", "firstBlindAttempt1"};
}

Texts shownValues(GameHarness& h, PlayMode mode) {
    Texts shown;
    const auto names = valueNames(mode);
    for (size_t i = 0; i < names.size(); ++i) {
        const DisplayObject* o = h.object(names[i]);
        // A missing object becomes a text that names it, so the comparison fails with a readable
        // message instead of a null pointer being followed.
        shown[i] = o ? o->text() : "<no object " + names[i] + ">";
    }
    return shown;
}

std::string printfTwoDecimals(double value) {
    // Large enough for the biggest double: 309 digits before the point, the point, two decimals, a
    // sign and the terminator. 1e300 needs 301 digits before the point.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

struct StatsCase {
    const char* label;
    // A statistic left out here has no file at the start; one listed with an empty text has a file
    // of zero length. The two differ on the blind screen: the case emptyFiles expects blanks
    // there, freshInstall expects zeros.
    std::vector<std::pair<Statistic, std::string>> files;
    std::vector<Statistic> directories;  ///< a directory where the file should be: it can be neither read nor written
    // Also the expectation for the blind screen when blind is not set.
    Texts normal;
    std::optional<Texts> blind;                   ///< when the blind screen, which shows texts unchanged, differs
    // The text of the average's file after the entry, which holds more digits than the screen
    // shows: 6.6666666666667 in the file, 6.67% on the screen. Left unset where the average is a
    // directory.
    std::optional<std::string> averageFileAfter;  ///< checked when given
    std::optional<std::string> blindAverageFileAfter = std::nullopt;  ///< when the blind screen leaves a different one
};

// A number far beyond the range of a double. The normal screen is expected to show 0 for it, the
// blind one the 200000 digits unchanged.
const std::string hugeDigits(200000, '9');
// The total of 1e300 over 1 attempt is 1e300, shown with its digits written out, while the file
// keeps the short form 1e+300.
const std::string hugeAverage = printfTwoDecimals(1e300) + "%";

// Each case gives the files before the entry and the texts after it. In twentyOverThree the stored
// average of 1 is replaced by 20 / 3, in thirtyOverFour 30 / 4 gives 7.5. In damagedText the total
// percent has no number in it and the stored average of 9 stays. Numbers are written with up to 14
// significant digits, as 1.2345678901235e+29 in hugeValues shows.
std::vector<StatsCase> statsCases() {
    return {
        {"freshInstall", {}, {}, {"0", "0", "0%", "0.00%", "0", "0"}, std::nullopt, std::string("0")},
        {"twentyOverThree",
         {{S::CurrentAttempt, "3"},
          {S::TotalAttempt, "3"},
          {S::BestPercent, "12"},
          {S::TotalPercent, "20"},
          {S::Completions, "0"},
          {S::BestAttempt, "0"},
          {S::AveragePercent, "1"}},
         {},
         {"3", "3", "12%", "6.67%", "0", "0"},
         std::nullopt,
         std::string("6.6666666666667")},
        {"thirtyOverFour",
         {{S::CurrentAttempt, "2"},
          {S::TotalAttempt, "4"},
          {S::BestPercent, "100"},
          {S::TotalPercent, "30"},
          {S::Completions, "1"},
          {S::BestAttempt, "2"},
          {S::FirstAttempt, "0"},
          {S::CurrentPercent, "0"}},
         {},
         {"2", "4", "100%", "7.50%", "1", "2"},
         std::nullopt,
         std::string("7.5")},
        // With no attempts the average keeps its stored value.
        {"noAttemptsKeepsTheAverage",
         {{S::TotalAttempt, "0"}, {S::TotalPercent, "50"}, {S::AveragePercent, "12.5"}},
         {},
         {"0", "0", "0%", "12.50%", "0", "0"},
         std::nullopt,
         std::string("12.5")},
        // Texts that begin with a number: the normal screen shows the number, the blind one the text.
        {"damagedText",
         {{S::CurrentAttempt, "7 attempts"},
          {S::TotalAttempt, "4x"},
          {S::BestPercent, "55.0"},
          {S::TotalPercent, "abc"},
          {S::AveragePercent, "9"},
          {S::Completions, "1\n"}},
         {},
         {"7", "4", "55%", "9.00%", "1", "0"},
         Texts{"7 attempts", "4x", "55.0%", "9.00%", "1\n", "0"},
         std::string("9")},
        // Read as numbers, empty files are absent and get 0; read as text, they stand as they are.
        {"emptyFiles",
         {{S::CurrentAttempt, ""},
          {S::TotalAttempt, ""},
          {S::BestAttempt, ""},
          {S::FirstAttempt, ""},
          {S::Completions, ""},
          {S::CurrentPercent, ""},
          {S::BestPercent, ""},
          {S::TotalPercent, ""},
          {S::AveragePercent, ""}},
         {},
         {"0", "0", "0%", "0.00%", "0", "0"},
         Texts{"", "", "%", "--", "", ""},
         std::string("0"),
         std::string("")},
        {"averageHoldsNoNumber",
         {{S::AveragePercent, "abc"}, {S::TotalAttempt, "0"}, {S::TotalPercent, "0"}},
         {},
         {"0", "0", "0%", "0.00%", "0", "0"},
         Texts{"0", "0", "0%", "--", "0", "0"},
         std::string("0"),
         std::string("abc")},
        {"hugeValues",
         {{S::CurrentAttempt, hugeDigits},
          {S::TotalAttempt, "1"},
          {S::BestPercent, "1e300"},
          {S::TotalPercent, "1e300"},
          {S::Completions, "123456789012345678901234567890"}},
         {},
         {"0", "1", "1e+300%", hugeAverage, "1.2345678901235e+29", "0"},
         Texts{hugeDigits, "1", "1e300%", hugeAverage, "123456789012345678901234567890", "0"},
         std::string("1e+300")},
        // Files the store can neither read nor write are unknown: a mark in the value's place.
        {"unwritable",
         {{S::TotalPercent, "20"}},
         {S::TotalAttempt, S::AveragePercent},
         {"0", "?", "0%", "?%", "0", "0"},
         std::nullopt,
         std::nullopt},
    };
}

class StatisticsValues : public ::testing::TestWithParam<std::tuple<StatsCase, PlayMode>> {};

// The files are laid down before the change of scene, because the entry itself reads them and
// writes the average. A file written after it would not count for the texts compared here.
TEST_P(StatisticsValues, ShowTheStoredStatisticsOfTheScreensMode) {
    const auto& [c, mode] = GetParam();
    const PlayMode other = mode == PlayMode::Normal ? PlayMode::Blind : PlayMode::Normal;
    GameHarness h;
    for (const auto& [statistic, text] : c.files) h.writeFile(statisticsFileName(mode, statistic), text);
    for (Statistic statistic : c.directories)
        std::filesystem::create_directories(h.dataDir() + "/" + statisticsFileName(mode, statistic));
    // The other mode's files must not count for anything here.
    h.writeFile(statisticsFileName(other, S::CurrentAttempt), "88");
    // With 88 stored for the other mode, a screen that read the wrong set would show 88 or 88.00%,
    // values that no case expects.
    h.writeFile(statisticsFileName(other, S::AveragePercent), "88");

    ASSERT_TRUE(h.game().director().gotoScene(routeNamed(sceneOf(mode))));
    ASSERT_TRUE(h.runUntilScene(sceneOf(mode)));
    // A case without texts of its own for the blind screen expects the same from both screens.
    const Texts expected = mode == PlayMode::Blind && c.blind ? *c.blind : c.normal;
    EXPECT_EQ(shownValues(h, mode), expected);
    // Both branches are members of c with the same type, so the reference binds to the member
    // itself and no temporary is made.
    const std::optional<std::string>& averageFile =
        mode == PlayMode::Blind && c.blindAverageFileAfter ? c.blindAverageFileAfter : c.averageFileAfter;
    // An unset expectation means that the file is not looked at, which is not the same as
    // expecting no file.
    if (averageFile) {
        EXPECT_EQ(h.file(statisticsFileName(mode, S::AveragePercent)), averageFile);
    }
    // After the screen's load every file the store could write exists.
    for (const StatisticsFile& row : statisticsFiles()) {
        // A directory stands in the place of these files, so the store had nothing it could create
        // there and they are left out of the check.
        const bool blocked =
            std::find(c.directories.begin(), c.directories.end(), row.statistic) != c.directories.end();
        if (!blocked) {
            // The message gives the normal mode's file name for both modes; it serves to identify
            // the row.
            EXPECT_TRUE(h.file(statisticsFileName(mode, row.statistic)).has_value()) << row.normalFile;
        }
    }
    EXPECT_EQ(h.file(statisticsFileName(other, S::CurrentAttempt)), "88");
    // This file was not planted, so its absence shows that the entry did not fill in the missing
    // files of the other mode. The planted count above must still be 88.
    EXPECT_FALSE(h.file(statisticsFileName(other, S::TotalAttempt)).has_value());
}

// Nine sets of files times two modes make 18 tests.
INSTANTIATE_TEST_SUITE_P(KnownFiles, StatisticsValues,
                         ::testing::Combine(::testing::ValuesIn(statsCases()),
                                            ::testing::Values(PlayMode::Normal, PlayMode::Blind)),
                         [](const ::testing::TestParamInfo<std::tuple<StatsCase, PlayMode>>& info) {
                             // The suffix keeps the names unique, as each label occurs once per
                             // mode: twentyOverThree_stats and twentyOverThree_blindStats. An
                             // underscore is allowed in these names, a space or a hyphen is not.
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) == PlayMode::Normal ? "_stats" : "_blindStats");
                         });

// Input and output of statisticsValueTexts alone, with no game, files or scene, so a failure here
// lies in the formatting and not in the reading of files.
struct ValueTextCase {
    const char* label;
    SavedStatistics saved;
    Texts texts;
};

class ValueTexts : public ::testing::TestWithParam<ValueTextCase> {};

TEST_P(ValueTexts, FormatEachRow) {
    EXPECT_EQ(statisticsValueTexts(GetParam().saved), GetParam().texts);
}

// The parameters follow the order of the rows on the screen, so that a case reads as six inputs
// beside six texts. An unset optional stands for an absent statistic, which is formatted
// differently from an empty text.
SavedStatistics savedWith(std::optional<std::string> current, std::optional<std::string> total,
                          std::optional<std::string> bestPercent, std::optional<std::string> average,
                          std::optional<std::string> completions, std::optional<std::string> bestAttempt) {
    SavedStatistics s;
    s.currentAttempt = std::move(current);
    s.totalAttempt = std::move(total);
    s.bestPercent = std::move(bestPercent);
    s.averagePercent = std::move(average);
    s.completions = std::move(completions);
    s.bestAttempt = std::move(bestAttempt);
    // Shown on neither screen: these must not leak into any row.
    s.firstAttempt = "first";
    // Words instead of numbers, so that a row built from the wrong field stands out in the failure
    // message.
    s.currentPercent = "current";
    s.totalPercent = "total";
    return s;
}

// Marks statistics as read from files that could not be read.
SavedStatistics unknownIn(SavedStatistics saved, std::initializer_list<Statistic> statistics) {
    // The flags are indexed by the value of the enumerator. The flag matters for the average:
    // absent and flagged it reads "?%", absent without the flag it reads "--".
    for (Statistic statistic : statistics) saved.unknown[static_cast<std::size_t>(statistic)] = true;
    return saved;
}

// The average is read as the number its text begins with and rounded to two decimals: "2.5 or so"
// gives 2.50%, 6.6666666666667 gives 6.67%. With no number at the start it becomes "--" without a
// percent sign, while an absent best percent becomes "?%".
INSTANTIATE_TEST_SUITE_P(
    Rows, ValueTexts,
    ::testing::Values(
        ValueTextCase{"plain", savedWith("5", "9", "62", "7.5", "1", "3"), {"5", "9", "62%", "7.50%", "1", "3"}},
        ValueTextCase{
            "rounding", savedWith("0", "3", "0", "6.6666666666667", "0", "0"), {"0", "3", "0%", "6.67%", "0", "0"}},
        ValueTextCase{"averageTextWithNumberFirst",
                      savedWith("0", "0", "0", "2.5 or so", "0", "0"),
                      {"0", "0", "0%", "2.50%", "0", "0"}},
        ValueTextCase{
            "averageWithoutNumber", savedWith("1", "1", "1", "abc", "1", "1"), {"1", "1", "1%", "--", "1", "1"}},
        ValueTextCase{"averageEmpty", savedWith("1", "1", "1", "", "1", "1"), {"1", "1", "1%", "--", "1", "1"}},
        ValueTextCase{"allAbsent",
                      savedWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
                      {"?", "?", "?%", "--", "?", "?"}},
        ValueTextCase{"unknownAverageAndTotal",
                      unknownIn(savedWith("4", std::nullopt, "62", std::nullopt, "1", "3"),
                                {Statistic::TotalAttempt, Statistic::AveragePercent}),
                      {"4", "?", "62%", "?%", "1", "3"}}),
    [](const ::testing::TestParamInfo<ValueTextCase>& info) { return std::string(info.param.label); });

TEST(StatisticsScreen, HasItsObjectsInDrawingOrder) {
    struct Expected {
        // Own strings, not pointers: the helper named below returns its choice by value.
        std::string name;
        ObjectKind kind;
        std::string content;  // image file or text
        float x, y;
        int fontSize;
    };
    for (PlayMode mode : {PlayMode::Normal, PlayMode::Blind}) {
        const bool blind = mode == PlayMode::Blind;
        SCOPED_TRACE(sceneOf(mode));
        auto named = [blind](const std::string& normalName, const std::string& blindName) {
            return blind ? blindName : normalName;
        };
        // The order counts, since objects are compared by index and the pressed images are
        // recognised by their places, 2 and 4. Both modes share positions and sizes and differ in
        // object names and image files. The average's label is centred at 90, its value at 80.
        const std::vector<Expected> expected = {
            {"background", ObjectKind::Image, named("normalModeBackground.png", "blindModeBackground.png"), 0, 0, 0},
            {"mainBtn", ObjectKind::Image, "mainStat.png", 70, 250, 0},
            {named("main2Btn", "main22Btn"), ObjectKind::Image, "mainStat2.png", 70, 250, 0},
            {named("blindBtn", "normalBtn"), ObjectKind::Image, named("blindStatsButton.png", "normalStatsButton.png"),
             410, 250, 0},
            {named("blind2Btn", "normal2Btn"), ObjectKind::Image,
             named("blindStatsButton2.png", "normalStatsButton2.png"), 410, 250, 0},
            {named("currentAttempt", "currentBlindAttempt"), ObjectKind::Text,
             "Current # of Attempts(resets to 0 after 100% completion):", 240, 110, 16},
            {named("currentAttempt1", "currentBlindAttempt1"), ObjectKind::Text, "0", 240, 130, 14},
            {named("totalAttempt", "totalBlindAttempt"), ObjectKind::Text, "Total # of Attempts:", 80, 150, 16},
            {named("totalAttempt1", "totalBlindAttempt1"), ObjectKind::Text, "0", 80, 170, 14},
            {named("bestPercent", "bestBlindPercent"), ObjectKind::Text, "Best Completion %:", 380, 150, 16},
            {named("bestPercent1", "bestBlindPercent1"), ObjectKind::Text, "0%", 380, 170, 14},
            {named("averagePercent", "averageBlindPercent"), ObjectKind::Text, "Average Completion %:", 90, 190, 16},
            {named("averagePercent1", "averageBlindPercent1"), ObjectKind::Text, "0.00%", 80, 210, 14},
            {named("hundredPercent", "hundredBlindPercent"), ObjectKind::Text, "100% Completions:", 380, 190, 16},
            {named("hundredPercent1", "hundredBlindPercent1"), ObjectKind::Text, "0", 380, 210, 14},
            {named("firstAttempt", "firstBlindAttempt"), ObjectKind::Text, "Best # of Attempts to 100%:", 240, 230, 16},
            {named("firstAttempt1", "firstBlindAttempt1"), ObjectKind::Text, "0", 240, 250, 14},
        };
        GameHarness h;
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(sceneOf(mode))));
        ASSERT_TRUE(h.runUntilScene(sceneOf(mode)));
        const auto& objects = h.game().director().current()->view().objects();
        // Fatal, because the loop below indexes objects with the positions of expected.
        ASSERT_EQ(objects.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const DisplayObject& o = *objects[i];
            const Expected& e = expected[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(o.name, e.name);
            EXPECT_EQ(o.kind, e.kind);
            EXPECT_FLOAT_EQ(o.x, e.x);
            EXPECT_FLOAT_EQ(o.y, e.y);
            if (e.kind == ObjectKind::Image) {
                EXPECT_EQ(o.imageFile, e.content);
                // Places 2 and 4 hold the pressed images, which lie exactly over the normal ones
                // and stay hidden until a touch.
                const bool pressed = i == 2 || i == 4;
                EXPECT_EQ(o.visible, !pressed);
                // The background at place 0 has the size of the screen and is checked after the
                // loop.
                if (i > 0) {
                    EXPECT_FLOAT_EQ(o.width, 60);
                    EXPECT_FLOAT_EQ(o.height, 60);
                }
            } else {
                EXPECT_EQ(o.text(), e.content);
                // The font size in the table tells the kinds of text apart: 14 for a value, 16 for
                // a label.
                const bool value = e.fontSize == 14;
                if (value) {
                    EXPECT_EQ(o.fontSize, e.fontSize);
                } else {
                    // A label is drawn at 16 unless that would cut it at the screen's edge; then
                    // it shrinks just enough to stand whole on the screen.
                    EXPECT_LE(o.fontSize, e.fontSize);
                    // A text is placed by its centre, so half of its width must fit on either side
                    // of x within the 480 units of the screen.
                    EXPECT_GE(o.x - o.width / 2, 0);
                    EXPECT_LE(o.x + o.width / 2, 480);
                    if (o.fontSize < e.fontSize) {
                        float width = 0, height = 0;
                        // Measures the same text one size larger. For a label centred at 80 that
                        // must be wider than 156, so that its left edge comes below 2; the margin
                        // of 2 allows a label to stop just short of the edge. The height is not
                        // used.
                        h.game().context().fonts.measure(o.text(), o.fontSize + 1, width, height);
                        EXPECT_TRUE(o.x - width / 2 < 2 || o.x + width / 2 > 478)
                            << "one size larger would not have fitted";
                    }
                }
                EXPECT_FLOAT_EQ(o.color.r, 1);
                EXPECT_FLOAT_EQ(o.color.g, 1);
                EXPECT_FLOAT_EQ(o.color.b, value ? 0 : 1) << (value ? "values are yellow" : "labels are white");
            }
        }
        EXPECT_TRUE(objects[0]->anchorTopLeft);
        EXPECT_FLOAT_EQ(objects[0]->width, 480);
        EXPECT_FLOAT_EQ(objects[0]->height, 320);
    }
}

// Where in the entry the statistics are brought up to date: the normal screen when it is loaded,
// the blind one at the start of create, before its first object.
TEST(StatisticsScreen, BringsTheStatisticsUpToDateAtItsOwnMomentOfTheEntry) {
    for (PlayMode mode : {PlayMode::Normal, PlayMode::Blind}) {
        SCOPED_TRACE(sceneOf(mode));
        GameHarness h;
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(sceneOf(mode))));
        ASSERT_TRUE(h.runUntilScene(sceneOf(mode)));
        const std::string scene = sceneOf(mode);
        std::vector<std::string> order;
        // Reduces the trace to an order of steps: a run of writes or of texts counts as one entry,
        // so the number of files and objects does not matter.
        for (auto& e : h.trace()) {
            if (e["ev"] == "scene" && e["scene"] == scene) order.push_back(e["step"].get<std::string>());
            // Writes count whatever the scene, so a statistics write before the screen's load
            // would put "write" first and fail the comparison. The sound setting is no statistic
            // and is left out.
            const bool statisticsWrite = e["ev"] == "write" && e["file"] != "savedSound.txt";
            if (statisticsWrite && (order.empty() || order.back() != "write")) order.push_back("write");
            if (e["ev"] == "text" && e["scene"] == scene && (order.empty() || order.back() != "text"))
                order.push_back("text");
        }
        const std::vector<std::string> expected =
            mode == PlayMode::Normal
                ? std::vector<std::string>{"load", "write", "create", "text", "showBefore", "showAfter"}
                : std::vector<std::string>{"load", "create", "write", "text", "showBefore", "showAfter"};
        EXPECT_EQ(order, expected);
        // The values held in memory must agree with a fresh start too, not just the order of the
        // steps.
        const SavedStatistics& saved = h.game().statistics().of(mode).saved();
        EXPECT_EQ(saved.totalAttempt, "0");
        EXPECT_EQ(saved.averagePercent, "0");
    }
}

TEST(StatisticsScreen, GoingBackAndForthRecomputesOnEveryEntry) {
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::Statistics));
    ASSERT_TRUE(h.runUntilScene("stats"));
    EXPECT_EQ(h.object("averagePercent1")->text(), "0.00%");

    // The statistics change in between, as level visits change them.
    StatisticsStore& normal = h.game().statistics().of(PlayMode::Normal);
    StatisticsStore& blind = h.game().statistics().of(PlayMode::Blind);
    // These calls change the totals and leave the average alone; the average is worked out on
    // entering the screen of its mode, here 30 / 4 = 7.5 and 20 / 3 = 6.67 rounded.
    normal.savetoTotalPercentFile(30);
    normal.savetoTotalAttemptFile(4);
    blind.savetoTotalPercentFile(20);
    blind.savetoTotalAttemptFile(3);
    // The button that leads to the other mode's screen is at the same place on both screens, so
    // this tap is repeated to go back and forth.
    h.down(410, 250);
    h.up(410, 250);
    ASSERT_TRUE(h.runUntilScene("blindStats"));
    EXPECT_EQ(h.object("averageBlindPercent1")->text(), "6.67%");
    EXPECT_EQ(h.object("totalBlindAttempt1")->text(), "3");
    EXPECT_EQ(h.file("averageBlindPercent.txt"), "6.6666666666667");
    EXPECT_EQ(h.file("averagePercent.txt"), "0") << "the normal average waits for the normal screen";

    h.down(410, 250);
    h.up(410, 250);
    ASSERT_TRUE(h.runUntilScene("stats"));
    EXPECT_EQ(h.object("averagePercent1")->text(), "7.50%");
    EXPECT_EQ(h.object("totalAttempt1")->text(), "4");
    EXPECT_EQ(h.file("averagePercent.txt"), "7.5");

    // 45 / 4 = 11.25. The blind screen has been shown before, so a text kept from the first visit
    // would still read 6.67%.
    blind.savetoTotalPercentFile(45);
    blind.savetoTotalAttemptFile(4);
    h.down(410, 250);
    h.up(410, 250);
    ASSERT_TRUE(h.runUntilScene("blindStats"));
    EXPECT_EQ(h.object("averageBlindPercent1")->text(), "11.25%");

    int creates = 0;
    for (auto& e : h.trace("scene"))
        if (e["step"] == "create" && (e["scene"] == "stats" || e["scene"] == "blindStats")) ++creates;
    // Four entries, stats, blindStats, stats and blindStats, must give four creates: a screen
    // shown earlier is built again, not brought back.
    EXPECT_EQ(creates, 4);
}

TEST(StatisticsScreen, AFingerComingDownOnAButtonStartsTheChangeBeforeItLifts) {
    struct Way {
        PlayMode mode;
        float x, y;
        const char* pressed;
        const char* target;
    };
    const Way ways[] = {
        {PlayMode::Normal, 70, 250, "main2Btn", "menu"},
        {PlayMode::Normal, 410, 250, "blind2Btn", "blindStats"},
        {PlayMode::Blind, 70, 250, "main22Btn", "menu"},
        {PlayMode::Blind, 410, 250, "normal2Btn", "stats"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(sceneOf(way.mode)) + " -> " + way.target);
        // A new game for each way, so that the trace and the time of the touch belong to this way
        // alone.
        GameHarness h;
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(sceneOf(way.mode))));
        ASSERT_TRUE(h.runUntilScene(sceneOf(way.mode)));
        // Taken before the touch. No frame runs between here and the change, so the change must
        // carry this very time.
        const int64_t downAt = h.game().nowMs();
        h.down(way.x, way.y);
        ASSERT_TRUE(h.game().director().changing()) << "the change starts as the finger comes down";
        // A copy of the trace at this moment; its length is compared at the end with the number of
        // changes by then.
        auto gotos = h.trace("goto");
        EXPECT_EQ(gotos.back()["scene"], way.target);
        EXPECT_EQ(gotos.back()["t"], downAt);
        EXPECT_EQ(gotos.back()["ms"], 800);
        ASSERT_NE(h.game().director().leaving(), nullptr);
        // The pressed image is looked up on the leaving scene, since that is where the finger came
        // down.
        EXPECT_TRUE(h.game().director().leaving()->view().find(way.pressed)->visible);

        // A flood of moves over the button while the scene fades: no further change is started.
        for (int frame = 0; frame < 20; ++frame) {
            // The offsets of -1 to 1 across and 0 to 1 down keep the finger well inside the button
            // of 60 by 60. With 10 moves in each of 20 frames, 200 moves arrive.
            for (int i = 0; i < 10; ++i) h.move(way.x + (i % 3) - 1, way.y + (i % 2));
            h.frames(1);
        }
        h.up(way.x, way.y);
        ASSERT_TRUE(h.runUntilScene(way.target));
        // Further frames after the arrival give a change that was wrongly queued the time to show
        // itself.
        h.frames(30);
        EXPECT_EQ(h.currentScene(), way.target);
        int gotosToTarget = 0, loads = 0;
        // Events before the touch are left out, so that an earlier visit to the target, if there
        // was one, is not counted.
        for (auto& e : h.trace("goto"))
            if (e["t"] >= downAt && e["scene"] == way.target) ++gotosToTarget;
        for (auto& e : h.trace("scene"))
            if (e["t"] >= downAt && e["scene"] == way.target && e["step"] == "load") ++loads;
        EXPECT_EQ(gotosToTarget, 1);
        EXPECT_EQ(loads, 1);
        // Covers changes to any other scene as well, which the counts for the target would miss.
        EXPECT_EQ(h.trace("goto").size(), gotos.size());
    }
}

// The finger comes down at (240, 40) and passes (300, 150), both clear of the buttons, so no
// change may start yet. The one at (410, 250) reaches from 380 to 440 and from 220 to 280, and
// moving into it must start the change before the finger lifts.
TEST(StatisticsScreen, AFingerSlidingOntoAButtonActsToo) {
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::Statistics));
    ASSERT_TRUE(h.runUntilScene("stats"));
    h.down(240, 40);
    h.move(300, 150);
    EXPECT_FALSE(h.game().director().changing());
    h.move(410, 250);
    EXPECT_TRUE(h.game().director().changing());
    EXPECT_EQ(h.trace("goto").back()["scene"], "blindStats");
    h.up(410, 250);
    ASSERT_TRUE(h.runUntilScene("blindStats"));
}

}  // namespace
}  // namespace drift::testing
