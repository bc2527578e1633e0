// The program meets files it cannot use: it says so on standard error, keeps playing where it can,
// and loses nothing it had stored.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/storage/storage_support.h"
#include "tests/support/ordinary_user.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;

// Counts overlapping matches too, because the search resumes one character after each find: "aa"
// occurs twice in "aaa". The tests use it to prove that a message was said exactly once, which a
// plain find could not show.
int countOf(const std::string& text, const std::string& piece) {
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// Runs the game under a time limit: a start-up that hangs fails the test instead of stopping it.
ProgramResult runLimited(const std::vector<std::string>& args, const std::string& outputFile) {
    // The first argument of timeout is its limit in seconds. When it runs out, timeout ends the
    // game and exits with 124, so a caller's check for status 0 fails.
    std::vector<std::string> all = {"60", DRIFTBLOCK_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return runCommand("/usr/bin/timeout", all, outputFile);
}

// Each case makes one script unusable in a different way. The expected text starts with the
// script's path, and for a bad number also its line, so a general error message would not pass.
TEST(StorageFaults, AnInputScriptThatCannotBeUsedExitsTwoNamingIt) {
    const fs::path dir = freshDir("input");
    fs::create_directory(dir / "folder.input");
    std::ofstream(dir / "far.input") << "0 tap 100 174\n1e20 tap 100 174\n";
    // C's strtod family reads 0x10 as 16, so a parser built on it would accept this line unless it
    // rules hexadecimal out.
    std::ofstream(dir / "hex.input") << "0x10 tap 100 174\n";
    // 1e39 fits a double but is beyond the largest float (about 3.4e38), where it would become
    // infinite.
    std::ofstream(dir / "infinite.input") << "10 tap 1e39 174\n";
    struct Case {
        std::string file;
        std::string expected;
    };
    const Case cases[] = {
        {(dir / "folder.input").string(),
         (dir / "folder.input").string() + ": cannot read the input script: is a directory"},
        {(dir / "far.input").string(), (dir / "far.input").string() + ":2: MS must be"},
        {(dir / "hex.input").string(), (dir / "hex.input").string() + ":1: MS must be"},
        {(dir / "infinite.input").string(), (dir / "infinite.input").string() + ":1: X must be"},
    };
    for (const Case& c : cases) {
        const ProgramResult run = runProgram({"--headless", "--data-dir", (dir / "data").string(), "--input", c.file},
                                             (dir / "out.txt").string());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
    // Nothing was played, so nothing was written.
    EXPECT_FALSE(fs::exists(dir / "data" / "savedSound.txt"));
}

// Linux lets /dev/full be opened but fails writes to it with "no space left". The failure
// therefore appears only while output is written or flushed, not at opening.
TEST(StorageFaults, ATraceOrRecordThatCannotBeWrittenExitsOneAtTheEnd) {
    const fs::path dir = freshDir("outputs");
    std::ofstream(dir / "touches.input") << "0 tap 100 174\n3000 tap 10 10\n";
    struct Case {
        const char* option;
        const char* message;
    };
    for (const Case& c : {Case{"--trace", "cannot write the trace to /dev/full"},
                          Case{"--record", "cannot write the record file /dev/full"}}) {
        // Each option gets a directory of its own ("data--trace", "data--record"). With a shared
        // one the second run would count on from the first and totalAttempt.txt would not be "1".
        const fs::path data = dir / (std::string("data") + c.option);
        const ProgramResult run =
            runProgram({"--headless", "--data-dir", data.string(), "--input", (dir / "touches.input").string(),
                        "--until", "6000", c.option, "/dev/full"},
                       (dir / "out.txt").string());
        EXPECT_EQ(run.status, 1) << c.option << "\n" << run.output;
        // Exactly one message: a run that complained at every failed write would be caught here.
        EXPECT_EQ(countOf(run.output, c.message), 1) << run.output;
        // The run itself was played whole: the attempt was counted.
        EXPECT_EQ(dirState(data.string())["totalAttempt.txt"], "1") << c.option;
    }
}

TEST(StorageFaults, ASettingsFileThatCannotBeUsedNeverStopsStartUp) {
    const fs::path dir = freshDir("settings");
    struct Case {
        const char* label;
        const char* problem;
    };
    // The label has two uses: it names the case's data directory and selects which unusable
    // adSettings.json is built below.
    const Case cases[] = {
        {"directory", "is a directory"},
        {"fifo", "is a FIFO"},
        {"huge", "is larger than"},
        {"badJson", "invalid JSON at byte"},
    };
    for (const Case& c : cases) {
        const fs::path data = dir / c.label;
        fs::create_directories(data);
        const fs::path settings = data / "adSettings.json";
        const std::string label = c.label;
        if (label == "directory") fs::create_directories(settings / "inside");
        // Opening a FIFO for reading normally blocks until a writer opens it, and none ever does
        // here. This is the case that needs the time limit of runLimited.
        if (label == "fifo") {
            ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
        }
        if (label == "huge") {
            std::ofstream(settings) << "{";
            // Truncating to a larger size extends the file with zero bytes, here to 81920. The
            // temporary stream above is already closed, so its "{" is on disk first.
            ASSERT_EQ(::truncate(settings.c_str(), 80 * 1024), 0);
        }
        // 10000 arrays opened and never closed: invalid JSON that also nests deeply enough to
        // strain a recursive parser.
        if (label == "badJson") std::ofstream(settings) << std::string(10000, '[');
        const ProgramResult run =
            runLimited({"--headless", "--data-dir", data.string(), "--until", "1000"}, (dir / "out.txt").string());
        EXPECT_EQ(run.status, 0) << c.label << "\n" << run.output;
        EXPECT_NE(run.output.find(settings.string()), std::string::npos) << c.label << "\n" << run.output;
        EXPECT_NE(run.output.find(c.problem), std::string::npos) << c.label << "\n" << run.output;
        // Keeps the report short: a message that quoted the 10000 brackets of badJson would exceed
        // this limit.
        EXPECT_LT(run.output.size(), 1000u) << c.label;
        // The game started and played on: the menu wrote the sound setting.
        EXPECT_EQ(dirState(data.string())["savedSound.txt"], "0") << c.label;
    }
}

TEST(StorageFaults, ADataDirectoryThatIsAFileIsSaidOnceAndTheGamePlaysOn) {
    const fs::path dir = freshDir("plainfile");
    std::ofstream(dir / "data") << "not a directory";
    std::ofstream(dir / "touches.input") << "0 tap 100 174\n5600 tap 130 240\n";
    const ProgramResult run =
        runProgram({"--headless", "--data-dir", (dir / "data").string(), "--input", (dir / "touches.input").string(),
                    "--until", "12000", "--trace", (dir / "trace.jsonl").string()},
                   (dir / "out.txt").string());
    EXPECT_EQ(run.status, 0) << run.output;
    // Two attempts were played (the trace shows both, every write in it failed), and the
    // directory that cannot be used was said once, at the start, and nothing else.
    int levels = 0, failedWrites = 0;
    for (const nlohmann::json& e : readTrace((dir / "trace.jsonl").string())) {
        if (e["ev"] == "scene" && e["scene"] == "level1" && e["step"] == "showAfter") ++levels;
        // A write event without "ok" counts as a success, hence the default of true.
        if (e["ev"] == "write" && e.value("ok", true) == false) ++failedWrites;
    }
    EXPECT_EQ(levels, 2);
    EXPECT_GT(failedWrites, 10);
    EXPECT_EQ(countOf(run.output, "cannot use the data directory " + (dir / "data").string()), 1) << run.output;
    EXPECT_EQ(countOf(run.output, "nothing is saved this run"), 1) << run.output;
    // One newline in the whole output means that both phrases counted above stand on the same line
    // and nothing else was printed.
    EXPECT_EQ(countOf(run.output, "\n"), 1) << run.output;
    // The first character of "not a directory" is still there, so the file was neither emptied nor
    // replaced by a directory.
    EXPECT_EQ(std::ifstream(dir / "data").get(), 'n');
}

TEST(StorageFaults, AnUnreadableSoundSettingIsKeptAsItIs) {
    const fs::path dir = freshDir("sound");
    // The child runs a copy of the game inside the test's folder: it may not be able to reach the
    // build folder itself.
    const fs::path game = installGameCopy(dir / "game");
    // Root can read files whatever their permission bits say, so the unreadable files below need
    // an ordinary user to have any effect.
    asOrdinaryUser(dir, [&dir, &game] {
        const fs::path data = dir / "data";
        fs::create_directories(data);
        std::ofstream(data / "savedSound.txt") << "1";
        // 99 differs from the "1" that a count begun afresh would give, so an overwritten file
        // shows up in the checks at the end.
        std::ofstream(data / "totalAttempt.txt") << "99";
        std::ofstream(data / "touches.input") << "0 tap 100 174\n";
        // Removing the permissions blocks reading, but the directory stays writable, so the file
        // could still be replaced by a rename. That it keeps its value therefore depends on the
        // game not replacing it.
        fs::permissions(data / "savedSound.txt", fs::perms::none);
        fs::permissions(data / "totalAttempt.txt", fs::perms::none);
        const ProgramResult run = runCommand(game.string(),
                                             {"--headless", "--data-dir", data.string(), "--input",
                                              (data / "touches.input").string(), "--until", "7000"},
                                             (dir / "out.txt").string(), {"DRIFTBLOCK_ROOT="});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(countOf(run.output, "cannot read " + (data / "savedSound.txt").string()), 1) << run.output;
        EXPECT_EQ(countOf(run.output, "cannot read " + (data / "totalAttempt.txt").string()), 1) << run.output;
        // The owner needs read permission again before dirState can compare the contents.
        fs::permissions(data / "savedSound.txt", fs::perms::owner_read);
        fs::permissions(data / "totalAttempt.txt", fs::perms::owner_read);
        const DirState after = dirState(data.string());
        EXPECT_EQ(after.at("savedSound.txt"), "1");
        EXPECT_EQ(after.at("totalAttempt.txt"), "99");
        // The readable statistics counted the attempt as usual.
        EXPECT_EQ(after.at("currentAttempt.txt"), "1");
    });
}

}  // namespace
}  // namespace drift::testing
