/*
 * Turns the command line into game options, loads the scripted touches and runs the game. Options
 * are bound to local variables, filled by one parse, then checked and copied into the options
 * before the game is built from them. The touches are handed over after start-up and before the
 * run. The exit code is 2 for a bad command line, 1 when the game does not start, and otherwise
 * what the run returns.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>

#include "app/game.h"
#include "app/input_script.h"

namespace {

// The game's files (assets/ and level/) are found under DRIFTBLOCK_ROOT when it is set, otherwise
// in the source tree the program was built from.
std::string rootDir() {
    const char* root = std::getenv("DRIFTBLOCK_ROOT");
    // A variable that is set but empty counts as not set.
    return root && *root ? root : DRIFTBLOCK_SOURCE_DIR;
}

bool parseScreenshot(const std::string& spec, std::pair<int64_t, std::string>& out) {
    const auto colon = spec.find(':');
    // Both sides of the first colon must hold something. Later colons belong to the file name:
    // "1500:a:b.png" gives 1500 and "a:b.png".
    if (colon == std::string::npos || colon == 0 || colon + 1 == spec.size()) return false;
    try {
        size_t used = 0;
        const long long ms = std::stoll(spec.substr(0, colon), &used);
        // stoll stops at the first character it cannot use, so "12x:shot.png" gives used 2 against
        // colon 3 and is refused.
        if (used != colon || ms < 0) return false;
        out = {ms, spec.substr(colon + 1)};
        return true;
    } catch (const std::exception&) {
        // stoll throws when there is no number or it is too large; both count as a bad spec.
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"driftblock: steer a small block through a drifting level with the four side panels.\n"
                 "Keys: Q jump left, E jump right, A (or Left) move left, D (or Right) move right."};
    app.set_version_flag("--version", std::string("driftblock ") + DRIFTBLOCK_VERSION);

    drift::GameOptions options;
    options.rootDir = rootDir();
    std::string input;
    // -1 means the option was not given; the check on --until refuses negative values, so the two
    // cannot be confused.
    long long until = -1;
    std::vector<std::string> screenshots;
    app.add_option("--data-dir", options.dataDir, "documents directory (default: the per-user data directory)");
    app.add_flag("--headless", options.headless, "no window and no audio device; virtual clock at full speed");
    app.add_option("--input", input, "scripted touches, applied at their times (lines: MS down|move|up|tap X Y)");
    app.add_option("--record", options.recordFile, "write every touch of this run in the input format");
    app.add_option("--trace", options.traceFile, "write the trace (JSON Lines); \"-\" for standard output");
    app.add_option("--until", until, "quit when the virtual clock reaches MS (headless default: 10 s after the last "
                                     "scripted touch)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshots, "save the 480x320 content area as PNG at virtual time MS (MS:FILE)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version also arrive here as exceptions, with code 0; the library's various
        // error codes all become 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (until >= 0) options.untilMs = until;
    for (const std::string& spec : screenshots) {
        std::pair<int64_t, std::string> shot;
        if (!parseScreenshot(spec, shot)) {
            std::fprintf(stderr, "driftblock: --screenshot expects MS:FILE, not \"%s\"\n", spec.c_str());
            return 2;
        }
        options.screenshots.push_back(shot);
    }
    options.inputFile = input;

    std::vector<drift::ScriptedTouch> touches;
    if (!input.empty()) {
        try {
            touches = drift::readInputScript(input);
        } catch (const drift::InputScriptError& e) {
            std::fprintf(stderr, "driftblock: %s\n", e.what());
            return 2;
        }
    }

    drift::Game game(options);
    std::string error;
    if (!game.startUp(error)) {
        std::fprintf(stderr, "driftblock: %s\n", error.c_str());
        return 1;
    }
    game.script(std::move(touches));
    return game.run();
}
