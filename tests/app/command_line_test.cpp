// The program as a user runs it: exit codes, messages, and a headless trace that follows the
// trace format and is the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/platform/picture_helpers.h"
#include "tests/support/game_harness.h"
#include "tests/support/program_runner.h"
#include "tests/support/trace_format.h"

namespace drift::testing {
namespace {

// Runs the game with whitespace-separated arguments (the tests' paths have no blanks), and extra
// environment entries when given.
ProgramResult runGame(const std::string& args, const std::vector<std::string>& env = {}) {
    // The stream extraction skips runs of blanks, so "--headless --until 5000" gives three words
    // and a doubled blank gives no empty one. An argument that itself held a blank would be split
    // in two.
    std::vector<std::string> words;
    std::istringstream in(args);
    for (std::string word; in >> word;) words.push_back(word);
    return runProgram(words, freshDir("output") + "/output.txt", env);
}

// A file that cannot be opened reads as an empty string, with no error, so callers must look for
// expected text or check the exit status to tell a missing file from an empty one.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CommandLine, HelpAndVersionExitZero) {
    ProgramResult help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    // Each option needs only to be mentioned somewhere in the help; the wording around it is free.
    for (const char* option :
         {"--data-dir", "--headless", "--input", "--record", "--trace", "--until", "--screenshot", "--level"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    ProgramResult version = runGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("driftblock"), std::string::npos);
}

TEST(CommandLine, BadOptionsExitTwo) {
    // These are a word and a negative number where a time belongs, a screenshot with no colon and
    // path, one whose time is no number, and a frame log, which is refused together with
    // --headless although a window run accepts it.
    for (const char* args : {"--no-such-option", "--until minus", "--until -5", "--screenshot 100",
                             "--screenshot x:y.png", "--frame-log frames.log"}) {
        ProgramResult run = runGame(std::string("--headless ") + args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
    }
}

// Sameness has to be judged by the place a path leads to, not by its spelling: the second case
// inserts "./", and the fourth climbs out of the folder and back in by the folder's own name. In
// the first case run.out does not exist yet, so it cannot depend on a file being there.
TEST(CommandLine, TwoOptionsNamingOneFileAreRefusedBeforeAnythingIsWritten) {
    const std::string dir = freshDir("same");
    const std::string script = dir + "/play.input";
    putFile(script, "0 tap 100 174\n");
    struct Case {
        // The said member is the pair of option names that must stand directly before "name the
        // same file" in the message.
        std::string args, said;
    };
    const Case cases[] = {
        {"--trace " + dir + "/run.out --record " + dir + "/run.out", "--trace and --record"},
        {"--trace " + dir + "/run.out --record " + dir + "/./run.out", "--trace and --record"},
        {"--input " + script + " --record " + script, "--input and --record"},
        {"--input " + script + " --trace " + dir + "/../" + std::filesystem::path(dir).filename().string() +
             "/play.input",
         "--input and --trace"},
    };
    for (const Case& c : cases) {
        const ProgramResult run = runGame("--headless --until 100 --data-dir " + dir + "/data " + c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said + " name the same file"), std::string::npos) << run.output;
        // The test never creates this folder itself, so finding it would mean that the run got as
        // far as setting up its data before it refused.
        EXPECT_FALSE(std::filesystem::exists(dir + "/data")) << c.args;
        // The script is an input in two of the cases. An output opened on the same file would have
        // emptied it, so its text is compared and not just its existence.
        EXPECT_EQ(readAll(script), "0 tap 100 174\n") << c.args;
    }
    // Two files of their own are fine.
    const ProgramResult apart =
        runGame("--headless --until 100 --data-dir " + dir + "/data --trace " + dir + "/t --record " + dir + "/r");
    // The same data folder and length of run succeed here, which ties the refusals above to the
    // shared file and to nothing else on the command line.
    EXPECT_EQ(apart.status, 0) << apart.output;
}

TEST(CommandLine, ABadInputScriptNamesTheFileAndLine) {
    const std::string dir = freshDir("input");
    struct Case {
        const char* content;
        const char* line;
    };
    const Case cases[] = {
        {"100 tap 10 10\n200 poke 10 10\n", ":2:"},
        {"# comment\n\n100 tap 10\n", ":3:"},
        {"abc tap 10 10\n", ":1:"},
        {"100 tap 10 ten\n", ":1:"},
        {"200 tap 1 1\n100 tap 1 1\n", ":2:"},
        {"100 tap 1 1 extra\n", ":1:"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case writes a file of its own, so the message must name this case's path followed
        // by its line, as in "bad0.input:2:".
        const std::string path = dir + "/bad" + std::to_string(i++) + ".input";
        std::ofstream(path) << c.content;
        ProgramResult run = runGame("--headless --until 100 --input " + path);
        EXPECT_EQ(run.status, 2) << c.content;
        EXPECT_NE(run.output.find(path + c.line), std::string::npos) << run.output;
    }
    ProgramResult missing = runGame("--headless --until 100 --input " + dir + "/none.input");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("none.input"), std::string::npos);
}

// The root folder is given no assets at all. The command line itself is good, so the status is 1,
// where a bad option or input script gives 2.
TEST(CommandLine, AMissingAssetStopsStartUpNamingIt) {
    const std::string root = freshDir("root");
    ProgramResult run = runGame("--headless --until 100 --data-dir " + freshDir("data"), {"DRIFTBLOCK_ROOT=" + root});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("background2.png"), std::string::npos) << run.output;
}

TEST(CommandLine, ABrokenLayoutStopsStartUpNamingTheRecordAndTheRule) {
    namespace fs = std::filesystem;
    const std::string root = freshDir("root");
    // The assets are only read, so a link is enough. The level is copied because the test rewrites
    // its layout, and the source tree must stay as it is.
    fs::create_directory_symlink(fs::path(DRIFTBLOCK_SOURCE_DIR) / "assets", fs::path(root) / "assets");
    const fs::path folder = fs::path(root) / "level" / "levels" / "level1";
    // Only the parent is made here; fs::copy then creates level1 itself and, with no options
    // given, copies the files directly inside it without descending into subfolders.
    fs::create_directories(folder.parent_path());
    fs::copy(fs::path(DRIFTBLOCK_SOURCE_DIR) / "level" / "levels" / "level1", folder);
    std::string layout = readAll((folder / "layout.json").string());
    // blueWall9, the first trigger, is made to drift up instead of down.
    const auto at = layout.find("\"name\": \"blueWall9\"");
    ASSERT_NE(at, std::string::npos);
    // Searching from the record's name onwards finds the first "Down" after it, not that of an
    // earlier record.
    const auto direction = layout.find("\"Down\"", at);
    ASSERT_NE(direction, std::string::npos);
    // Six is the length of "Down" with its two quotes. The edit shortens the text by two
    // characters but lies after the name, so the position of the name still holds for the line
    // count below.
    layout.replace(direction, 6, "\"Up\"");
    // The unnamed stream is closed at the end of the statement, so the whole file is on disk
    // before the game starts. The later rewrites rely on this too.
    std::ofstream(folder / "layout.json") << layout;
    ProgramResult run = runGame("--headless --until 100 --data-dir " + freshDir("data"), {"DRIFTBLOCK_ROOT=" + root});
    EXPECT_EQ(run.status, 1);
    // The file, the line of the record (the file's first line is its opening bracket), the record
    // and the rule.
    const std::string line =
        std::to_string(std::count(layout.begin(), layout.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
    EXPECT_NE(run.output.find("layout.json:" + line + ": record"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(blueWall9)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("objects drifting Up have a negative scale"), std::string::npos) << run.output;

    std::ofstream(folder / "layout.json") << "[{\"name\": ";
    run = runGame("--headless --until 100 --data-dir " + freshDir("data"), {"DRIFTBLOCK_ROOT=" + root});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("layout.json:1: invalid JSON"), std::string::npos) << run.output;
}

TEST(CommandLine, APictureInTheLevelsFolderIsDrawnBeforeTheAssetOfThatName) {
    namespace fs = std::filesystem;
    const fs::path dir = freshDir("picture");
    const fs::path level = dir / "level";
    fs::copy(fs::path(DRIFTBLOCK_SOURCE_DIR) / "tests" / "level" / "fixtures" / "small_level", level);
    std::ofstream(dir / "play.input") << "500 tap 100 174\n";
    // The small level's ledge (a slab, blueWall.png, 100 by 25 at 240, 200) once the fade has ended.
    auto ledgeColour = [&](const std::string& label) {
        const fs::path shot = dir / (label + ".png");
        const ProgramResult run =
            runGame("--headless --until 2600 --data-dir " + freshDir("data") + " --level " + level.string() +
                    " --input " + (dir / "play.input").string() + " --screenshot 2500:" + shot.string());
        // The checks in this lambda are EXPECT, because ASSERT returns without a value and cannot
        // be used in a function that returns a colour. An unreadable picture therefore yields a
        // default colour instead of being sampled.
        EXPECT_EQ(run.status, 0) << run.output;
        const Picture picture = Picture::load(shot.string());
        EXPECT_TRUE(picture.valid()) << label;
        return picture.valid() ? picture.at(200, 200) : Rgb{};
    };
    const Rgb magenta{255, 0, 255};
    const Rgb fromAssets = ledgeColour("assets");
    // This run comes before the folder has a blueWall.png. If the asset were already near magenta,
    // the second result would prove nothing.
    EXPECT_FALSE(near(fromAssets, magenta)) << fromAssets;
    // The new picture has the slab's own size, 100 by 25, and goes into the same level copy, so it
    // is the one difference between the two runs.
    writeSolidPng((level / "blueWall.png").string(), 100, 25, magenta);
    const Rgb fromFolder = ledgeColour("folder");
    EXPECT_TRUE(near(fromFolder, magenta)) << fromFolder;
}

TEST(CommandLine, ALevelFolderOfItsOwnIsPlayedInsteadOfTheShippedOne) {
    const std::string dir = freshDir("own");
    const std::string level = std::string(DRIFTBLOCK_SOURCE_DIR) + "/tests/level/fixtures/small_level";
    // PLAY; the block lands on the small level's ledge and rides it down into the bottom wall.
    std::ofstream(dir + "/play.input") << "500 tap 100 174\n";
    ProgramResult run = runGame("--headless --until 15000 --data-dir " + freshDir("data") + " --level " + level +
                                " --input " + dir + "/play.input --trace " + dir + "/trace.jsonl");
    // Everything below reads the trace of this run, so a failed run ends the test here.
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string trace = readAll(dir + "/trace.jsonl");
    // The searches are for raw text, so they also depend on the order of the keys and on there
    // being no blanks between them.
    EXPECT_NE(trace.find("\"ev\":\"reveal\",\"trigger\":\"ledge\""), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"ev\":\"death\",\"by\":\"spikeWall\""), std::string::npos);
    EXPECT_NE(trace.find("\"scene\":\"fail\""), std::string::npos);
    EXPECT_EQ(trace.find("blueWall"), std::string::npos) << "nothing of the shipped level";
    EXPECT_TRUE(traceFileProblems(dir + "/trace.jsonl").empty());

    // No such folder is a bad command line; a folder that is no level stops start-up naming what it lacks.
    EXPECT_EQ(runGame("--headless --until 100 --level " + dir + "/none").status, 2);
    // This folder exists but holds only the input script and the trace of the first run, so the
    // program gets past the check for a missing folder and fails with status 1 on level.json.
    run = runGame("--headless --until 100 --data-dir " + freshDir("data") + " --level " + dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(dir + "/level.json: cannot open the file: no such file"), std::string::npos)
        << run.output;

    // A kind's picture that is not among the assets, and an exit to no route, stop start-up too.
    namespace fs = std::filesystem;
    const std::string copy = dir + "/copy";
    // The faults are put into a copy, so the fixture stays intact for the other test that uses it.
    fs::copy(level, copy);
    std::string kinds = readAll(copy + "/kinds.json");
    // Both names are 14 characters long. If the fixture no longer held the old name, find would
    // give npos and replace would throw, so the test cannot pass on an unchanged file.
    kinds.replace(kinds.find("blueCircle.png"), 14, "noSuchBall.png");
    std::ofstream(copy + "/kinds.json") << kinds;
    run = runGame("--headless --until 100 --data-dir " + freshDir("data") + " --level " + copy);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(copy + "/kinds.json: kind ball: missing asset file"), std::string::npos) << run.output;
    // The good kinds.json goes back first, leaving the exit as the only fault in the next run.
    // Without overwrite_existing the copy would fail, as the target is already there.
    fs::copy_file(level + "/kinds.json", copy + "/kinds.json", fs::copy_options::overwrite_existing);
    std::string levelFile = readAll(copy + "/level.json");
    // Eleven is the length of "blindFail" with its quotes. Only the first occurrence is changed,
    // and the message expected below places it in the blind exits.
    levelFile.replace(levelFile.find("\"blindFail\""), 11, "\"blindFall\"");
    std::ofstream(copy + "/level.json") << levelFile;
    run = runGame("--headless --until 100 --data-dir " + freshDir("data") + " --level " + copy);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(copy + "/level.json: exits.blind: field 'died' is \"blindFall\", no route"),
              std::string::npos)
        << run.output;
}

TEST(HeadlessRun, TraceFollowsTheFormatAndRepeatsExactly) {
    const std::string dir = freshDir("run");
    const std::string input = dir + "/touches.input";
    // Sound off, on again, the about screen and back, then a few taps on empty space.
    std::ofstream(input) << "# a short visit\n500 tap 240 208\n900 tap 240 208\n1200 tap 240 284\n"
                            "2600 down 300 260\n2650 up 300 260\n4000 tap 10 10\n";
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        const std::string trace = dir + "/trace" + std::to_string(i) + ".jsonl";
        // A tap is recorded as separate touches, so the script's "1200 tap 240 284" has to appear
        // here as "1200 down 240 284".
        const std::string record = dir + "/record" + std::to_string(i) + ".input";
        ProgramResult run = runGame("--headless --until 5000 --data-dir " + freshDir("data") + " --input " + input +
                                    " --trace " + trace + " --record " + record);
        ASSERT_EQ(run.status, 0) << run.output;
        traces[i] = readAll(trace);
        // The recording replays as the same touches.
        EXPECT_NE(readAll(record).find("1200 down 240 284"), std::string::npos) << readAll(record);
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_NE(traces[0].find("\"scene\":\"about\""), std::string::npos);
    EXPECT_NE(traces[0].find("\"ev\":\"quit\""), std::string::npos);

    // The two traces have just been compared with each other, so checking the format of the first
    // covers both.
    const std::vector<std::string> problems = traceFileProblems(dir + "/trace0.jsonl");
    EXPECT_TRUE(problems.empty()) << describeProblems(problems);
}

TEST(HeadlessRun, TraceToStandardOutput) {
    ProgramResult run = runGame("--headless --until 200 --trace - --data-dir " + freshDir("data"));
    EXPECT_EQ(run.status, 0);
    // With a start position of 0, rfind matches only at the very beginning, so no other output may
    // come before the first trace record.
    EXPECT_EQ(run.output.rfind("{\"t\":", 0), 0u) << run.output.substr(0, 200);
    // The quit record carries the time given by --until, here 200.
    EXPECT_NE(run.output.find("{\"t\":200,\"ev\":\"quit\"}"), std::string::npos) << run.output;
}

TEST(HeadlessRun, AnUnwritableDataDirectoryIsNoObstacle) {
    // A regular file where the directory should be: nothing can be written, the game plays on.
    const std::string dir = freshDir("blocked");
    // A folder cannot be made beneath a regular file, whatever rights the user has. Taking away
    // write permission would not stop a test run as root.
    std::ofstream(dir + "/file") << "x";
    ProgramResult run = runGame("--headless --until 1500 --data-dir " + dir + "/file/sub --trace -");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"ev\":\"quit\""), std::string::npos);
}

}  // namespace
}  // namespace drift::testing
