#include "program/command_line.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "level/level_loader.h"
#include "platform/parse_error.h"
#include "platform/user_paths.h"
#include "program/say.h"

namespace drift {

namespace {

// True when the two names lead to one file: the same path written two ways, or two links to it.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code errorA, errorB, linked;
    const std::filesystem::path canonicalA = std::filesystem::weakly_canonical(a, errorA);
    const std::filesystem::path canonicalB = std::filesystem::weakly_canonical(b, errorB);
    if (!errorA && !errorB && canonicalA == canonicalB) return true;
    return a == b || std::filesystem::equivalent(a, b, linked);
}

// Two options that write files never name one file (each would garble the other), and none of
// them names the input script, which it would destroy.
// @throws ParseError naming both options.
void refuseSharedFiles(const GameOptions& options, const std::string& input) {
    std::vector<std::pair<const char*, std::string>> outputs;
    if (!options.traceFile.empty() && options.traceFile != "-") outputs.emplace_back("--trace", options.traceFile);
    if (!options.recordFile.empty()) outputs.emplace_back("--record", options.recordFile);
    if (!options.frameLogFile.empty()) outputs.emplace_back("--frame-log", options.frameLogFile);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!input.empty() && sameFile(input, outputs[i].second))
            throw ParseError(std::string("--input and ") + outputs[i].first + " name the same file (" +
                             outputs[i].second + "); the script would be overwritten");
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (sameFile(outputs[i].second, outputs[j].second))
                throw ParseError(std::string(outputs[i].first) + " and " + outputs[j].first + " name the same file (" +
                                 outputs[j].second + "); give each its own");
    }
}

void addOptions(CLI::App& app, CommandLine& line, std::string& input, long long& until,
                std::vector<std::string>& screenshots) {
    app.set_version_flag("--version", std::string("driftblock ") + DRIFTBLOCK_VERSION);
    GameOptions& options = line.game;
    app.add_option("--data-dir", options.dataDir, "documents directory (default: the per-user data directory)");
    app.add_flag("--headless", options.headless, "no window and no audio device; virtual clock at full speed");
    app.add_flag("--fullscreen", options.fullscreen, "start in desktop fullscreen (F11 or Alt+Enter switches)");
    app.add_option("--input", input, "scripted touches, applied at their times (lines: MS down|move|up|tap X Y)");
    app.add_option("--record", options.recordFile, "write every touch of this run in the input format");
    app.add_option("--trace", options.traceFile, "write the trace (JSON Lines); \"-\" for standard output");
    app.add_option("--until", until,
                   "quit when the virtual clock reaches MS (headless default: 10 s after the last "
                   "scripted touch)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshots, "save the 480x320 content area as PNG at virtual time MS (MS:FILE)");
    app.add_option("--frame-log", options.frameLogFile,
                   "in a window, write one line per frame: start, work and present times in ms (FILE)")
        ->excludes("--headless");
    CLI::Option* level =
        app.add_option("--level", options.levelDir, "play the level of this folder instead of the shipped one (DIR)")
            ->check(CLI::ExistingDirectory);
    app.add_option("--autoplay", line.autoplay, "play by itself, from the menu to the celebration: normal or blind")
        ->check(CLI::IsMember({"normal", "blind"}))
        ->excludes("--input")
        ->excludes(level);  // the planner plans the shipped level
    app.add_option("--autoplay-jobs", line.autoplayJobs,
                   "look-ahead processes the autoplayer runs at one time (default 2)")
        ->check(CLI::Range(1, 64));
    app.add_option("--autoplay-budget", line.autoplayOptions.frameBudget,
                   "work the autoplayer may spend on its search, in frames of play (default 4000000)")
        ->check(CLI::PositiveNumber);
}

// Where the game's files are: 1 when they are nowhere.
std::optional<int> findRoot(GameOptions& options) {
    // The game's files are found next to the program (an installed tree keeps working when it is
    // moved), under DRIFTBLOCK_ROOT when that is set, or in the source folder of a build tree.
    const std::string levelMarker = std::string(shippedLevelFolder) + "/" + levelFileName;
    const GameRoot root = findGameRoot({"assets", levelMarker});
    if (!root.dir.empty()) {
        options.rootDir = root.dir;
        return std::nullopt;
    }
    std::string looked;
    for (const std::string& place : root.looked) looked += (looked.empty() ? "" : ", ") + place;
    say("cannot find the game's files (assets/ and " + levelMarker + "); looked in " + looked +
        ". Set DRIFTBLOCK_ROOT to the folder that holds them.");
    return 1;
}

// One --screenshot option, MS:FILE.
// @throws ParseError for anything else.
std::pair<int64_t, std::string> parseScreenshot(const std::string& text) {
    const ParseError bad("--screenshot expects MS:FILE, not \"" + text + "\"");
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) throw bad;
    long long ms = -1;
    size_t used = 0;
    try {
        ms = std::stoll(text.substr(0, colon), &used);
    } catch (const std::logic_error&) {
        throw bad;  // no number, or one out of range
    }
    if (used != colon || ms < 0) throw bad;
    return {ms, text.substr(colon + 1)};
}

}  // namespace

std::optional<int> readCommandLine(int argc, char** argv, CommandLine& line) {
    CLI::App app{
        "driftblock: steer a small block through a drifting level with the four side panels.\n"
        "Keys: Q jump left, E jump right, A (or Left) move left, D (or Right) move right, Esc back,\n"
        "F11 or Alt+Enter fullscreen. Controllers: shoulders or triggers jump, d-pad or left stick\n"
        "moves, Back or Start as Esc."};
    std::string input;
    long long until = -1;
    std::vector<std::string> screenshots;
    addOptions(app, line, input, until, screenshots);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (const std::optional<int> missing = findRoot(line.game)) return missing;
    if (until >= 0) line.game.untilMs = until;
    line.game.inputFile = input;
    // What the command line names, read before anything starts: a bad one is a bad command line.
    try {
        for (const std::string& shot : screenshots) line.game.screenshots.push_back(parseScreenshot(shot));
        refuseSharedFiles(line.game, input);
        if (!input.empty()) line.touches = readInputScript(input);
    } catch (const ParseError& e) {
        say(e.what());
        return 2;
    }
    return std::nullopt;
}

}  // namespace drift
