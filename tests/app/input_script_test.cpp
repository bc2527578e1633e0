// Input scripts as the game reads and records them: what is accepted, what is refused with the
// file and line, and that every touch recorded reads back as the same touch.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

struct BadLine {
    const char* label;
    // A string and not a pointer, because one case is built at run time and another is given with
    // an explicit length.
    std::string text;
    const char* problem;  // a piece of the message
};

// The test framework prints a parameter through this operator. Printing the label alone keeps the
// 10 MB line and the control bytes out of the test output.
std::ostream& operator<<(std::ostream& out, const BadLine& c) {
    return out << c.label;
}

class BadScriptLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLine, IsRefusedNamingTheFileAndLine) {
    const BadLine& c = GetParam();
    // The bad text is the third line, which shows that the comment line is counted. The good line
    // at 10 ms gives "9 tap 1 1" a time to fall behind, while cases that also start at 10 are in
    // order and fail only for their own fault.
    const std::string script = "# first line\n10 tap 1 1\n" + c.text + "\n";
    try {
        parseInputScript(script, "touches.input");
        FAIL() << "accepted: " << c.text;
    } catch (const ParseError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("touches.input:3: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        // The message quotes the offending line, so its length has to stay bounded even when that
        // line runs to megabytes.
        EXPECT_LT(message.size(), 300u) << message.substr(0, 300);
    }
}

// Time, phase and X are valid here; the fault is a Y of 10,485,760 digits, far out of range.
const std::string hugeLine = "1 tap 1 " + std::string(10 * 1024 * 1024, '7');

// Some cases sit just past a limit: 1000000001 is one more than the largest time. 1e39 fits a
// double but not a float, and 1e400 fits neither. In the last case the two bytes after "1 " are
// each quoted as a question mark. The labels become test names, so they may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptLine,
    ::testing::Values(
        BadLine{"timeTooLargeForAnInteger", "1e20 tap 100 174", "MS must be a whole number"},
        BadLine{"timeWithExponent", "1e3 tap 100 174", "MS must be a whole number"},
        BadLine{"hexTime", "0x10 tap 100 174", "MS must be a whole number"},
        BadLine{"negativeTime", "-5 tap 100 174", "MS must be a whole number"},
        BadLine{"fractionOfAMillisecond", "10.5 tap 100 174", "MS must be a whole number"},
        BadLine{"timePastTheLimit", "1000000001 tap 1 1", "MS must be a whole number"},
        BadLine{"timeFarPastTheLimit", "99999999999999999999999 tap 1 1", "MS must be a whole number"},
        BadLine{"timeGoesBack", "9 tap 1 1", "time goes back (the line before is at 10 ms)"},
        BadLine{"xOverflowsAFloat", "10 tap 1e39 174", "X must be"},
        BadLine{"yOverflowsADouble", "10 tap 100 1e400", "Y must be"},
        BadLine{"placeOutOfRange", "10 tap 1000001 174", "X must be"},
        BadLine{"infinity", "10 tap inf 174", "X must be"}, BadLine{"notANumber", "10 tap 100 nan", "Y must be"},
        BadLine{"hexPlace", "10 tap 0x10 174", "X must be"}, BadLine{"twoSigns", "10 tap +-4 174", "X must be"},
        BadLine{"trailingJunk", "10 tap 4px 174", "X must be"}, BadLine{"unknownPhase", "10 poke 1 1", "PHASE must be"},
        BadLine{"tooFewWords", "10 tap 1", "expected MS PHASE X Y"},
        BadLine{"tooManyWords", "10 tap 1 1 1", "unexpected text after Y"},
        // A 10 MB line is quoted by a short piece of it only.
        BadLine{"hugeLine", hugeLine, "..."},
        BadLine{"controlBytes", std::string("10 tap 1 \x01\xff", 11), "\"10 tap 1 ??\""}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.label); });

TEST(InputScript, AcceptsWhatTheFormatAllows) {
    // Seven lines give four touches, as the comment, the empty line and the line of blanks give
    // none. Two touches may share a time. "0033" is decimal 33, not octal. An exponent is accepted
    // in a place, so 1e2 is 100, though a time written that way is refused.
    const std::string script =
        "# comment\n"
        "\n"
        "   \t\n"
        "0 down 10 20\r\n"
        "0 move 10.5 -20.25\n"
        "  0033\tup +4 .5\n"
        "1000000000 tap 1e2 -1000000\n";
    const std::vector<ScriptedTouch> touches = parseInputScript(script, "ok.input");
    // The count is asserted because the lines below index up to touches[3].
    ASSERT_EQ(touches.size(), 4u);
    EXPECT_EQ(touches[0].phase, ScriptedTouch::Phase::Down);
    EXPECT_EQ(touches[1].x, 10.5f);
    EXPECT_EQ(touches[1].y, -20.25f);
    EXPECT_EQ(touches[2].ms, 33);
    EXPECT_EQ(touches[2].phase, ScriptedTouch::Phase::Up);
    EXPECT_EQ(touches[2].x, 4.0f);
    EXPECT_EQ(touches[2].y, 0.5f);
    EXPECT_EQ(touches[3].ms, maxScriptMs);
    EXPECT_EQ(touches[3].x, 100.0f);
    EXPECT_EQ(touches[3].y, -1000000.0f);
    EXPECT_TRUE(parseInputScript("", "empty.input").empty());
    // The last line counts even when no line end follows it.
    EXPECT_EQ(parseInputScript("5 tap 1 1", "no line end.input").size(), 1u);
}

TEST(InputScript, EveryRecordedTouchReadsBackAsTheSameTouch) {
    // These are values that a careless decimal form would change: a third has no finite decimal,
    // the neighbour of 240 differs from it in the last bit alone, and denorm_min is the smallest
    // positive float. The largest allowed place is itself recordable. Minus zero compares equal to
    // zero, which is why the sign bit of x is checked separately below.
    const float places[] = {0.0f,
                            -0.0f,
                            1.0f / 3.0f,
                            239.99998f,
                            std::nextafter(240.0f, 0.0f),
                            1e-30f,
                            -123456.789f,
                            999999.94f,
                            static_cast<float>(maxScriptPlace),
                            std::numeric_limits<float>::denorm_min()};
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    std::string script;
    std::vector<ScriptedTouch> expected;
    int64_t ms = 0;
    // Ten places for x, ten for y and three phases make 300 touches, at times from 0 to 2093 ms.
    // The time must not go back, or the reader would refuse the script.
    for (float x : places)
        for (float y : places)
            for (TouchPhase phase : phases) {
                std::string line;
                ASSERT_TRUE(inputScriptLine(ms, phase, x, y, line)) << x << " " << y;
                // inputScriptLine gives the line without its line end, so that is added here.
                script += line + "\n";
                const ScriptedTouch::Phase scripted = phase == TouchPhase::Began   ? ScriptedTouch::Phase::Down
                                                      : phase == TouchPhase::Moved ? ScriptedTouch::Phase::Move
                                                                                   : ScriptedTouch::Phase::Up;
                expected.push_back({ms, scripted, x, y});
                ms += 7;
            }
    const std::vector<ScriptedTouch> read = parseInputScript(script, "recorded.input");
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].ms, expected[i].ms);
        EXPECT_EQ(read[i].phase, expected[i].phase);
        // Bit for bit: the same float, the same run.
        EXPECT_EQ(std::signbit(read[i].x), std::signbit(expected[i].x));
        EXPECT_EQ(read[i].x, expected[i].x) << i;
        EXPECT_EQ(read[i].y, expected[i].y) << i;
    }
}

TEST(InputScript, ATouchNoScriptCanHoldIsNotRecorded) {
    // A preset text shows that a refused touch leaves the caller's string as it was.
    std::string line = "untouched";
    EXPECT_FALSE(inputScriptLine(maxScriptMs + 1, TouchPhase::Began, 1, 1, line));
    EXPECT_FALSE(inputScriptLine(-1, TouchPhase::Began, 1, 1, line));
    EXPECT_FALSE(inputScriptLine(0, TouchPhase::Began, std::numeric_limits<float>::infinity(), 1, line));
    EXPECT_FALSE(inputScriptLine(0, TouchPhase::Began, 1, std::nanf(""), line));
    // This place is finite and fits a float, so only the limit on places can refuse it.
    EXPECT_FALSE(inputScriptLine(0, TouchPhase::Began, 1, 2e6f, line));
    EXPECT_EQ(line, "untouched");
}

struct FileCase {
    const char* label;
    std::string path;
    const char* problem;
};

TEST(InputScript, AFileThatCannotBeReadWholeIsAnError) {
    namespace fs = std::filesystem;
    const fs::path dir = freshDir("scripts");
    fs::create_directory(dir / "folder.input");
    // Opening a FIFO that nobody writes to normally blocks, so a reader that did not look at the
    // kind of file first would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "pipe.input").c_str(), 0600), 0);
    // Larger than any script may be, without writing it: a sparse file.
    { std::ofstream(dir / "huge.input") << "0 tap 1 1\n"; }
    // One byte past the limit is the smallest size that must be refused. The file still begins
    // with a valid line, so its size is the only thing reported.
    ASSERT_EQ(::truncate((dir / "huge.input").c_str(), static_cast<off_t>(maxScriptBytes) + 1), 0);
    const FileCase cases[] = {
        {"missing", (dir / "none.input").string(), "no such file"},
        {"directory", (dir / "folder.input").string(), "is a directory"},
        {"FIFO", (dir / "pipe.input").string(), "is a FIFO"},
        {"device", "/dev/zero", "is a device"},
        {"huge", (dir / "huge.input").string(), "is larger than"},
    };
    for (const FileCase& c : cases) {
        try {
            readInputScript(c.path);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test at the first one.
            ADD_FAILURE() << c.label << " was read";
        } catch (const ParseError& e) {
            const std::string message = e.what();
            // The path is followed directly by a colon and a blank, with no line number, since the
            // fault lies in the file as a whole.
            EXPECT_EQ(message.rfind(c.path + ": ", 0), 0u) << c.label << ": " << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.label << ": " << message;
        }
    }
}

}  // namespace
}  // namespace drift::testing
