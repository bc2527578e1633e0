#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "autoplay/autoplayer.h"
#include "autoplay/background_plan.h"
#include "app/game.h"
#include "app/input_script.h"
#include "level/level_loader.h"
#include "platform/parse_error.h"
#include "platform/result.h"
#include "platform/user_paths.h"
#include "platform/warnings.h"

namespace {

// One --screenshot option, MS:FILE.
// @throws ParseError for anything else.
std::pair<int64_t, std::string> parseScreenshot(const std::string& text) {
    const drift::ParseError bad("--screenshot expects MS:FILE, not \"" + text + "\"");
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

void sayOnStandardError(const std::string& message) {
    std::fprintf(stderr, "driftblock: %s\n", message.c_str());
}

#if DRIFTBLOCK_AUTOPLAY
// What the window shows while the autoplayer plans: a bar and the share of the level planned.
class PlanningScreen {
public:
    PlanningScreen(const drift::Fonts& fonts, drift::PlayMode mode) : view_("planning", nullptr, nullptr, &fonts) {
        const char* title = mode == drift::PlayMode::Blind ? "The autoplayer plans its run (blind mode)"
                                                           : "The autoplayer plans its run";
        view_.newText("planningTitle", title, 20, drift::Color{1, 1, 1}, 240, 110);
        view_.newImage("planningTrack", "blueWall.png", barWidth + 8, 28, 240, 170);
        fill_ = &view_.newImage("planningBar", "greenBlock.png", 0, 20, barLeft, 170);
        share_ = &view_.newText("planningShare", "0% of the level planned", 16, drift::Color{1, 1, 0}, 240, 215);
        view_.newText("planningHint", "then it plays in this window; Esc quits", 12, drift::Color{0.7f, 0.7f, 0.7f},
                      240, 290);
        fill_->visible = false;
    }

    void show(int percent) {
        const float width = barWidth * static_cast<float>(std::clamp(percent, 0, 100)) / 100;
        fill_->visible = width > 0;
        fill_->width = width;
        fill_->x = barLeft + width / 2;
        share_->setText(std::to_string(std::clamp(percent, 0, 100)) + "% of the level planned");
    }

    const drift::View& view() const { return view_; }

private:
    static constexpr float barWidth = 320;
    static constexpr float barLeft = 240 - barWidth / 2;
    drift::View view_;
    drift::DisplayObject* fill_ = nullptr;
    drift::DisplayObject* share_ = nullptr;
};

#endif

}  // namespace

int main(int argc, char** argv) try {
    // Everything below the program that does not stop the game says so here.
    drift::setWarningSink(sayOnStandardError);
    CLI::App app{
        "driftblock: steer a small block through a drifting level with the four side panels.\n"
        "Keys: Q jump left, E jump right, A (or Left) move left, D (or Right) move right, Esc back,\n"
        "F11 or Alt+Enter fullscreen. Controllers: shoulders or triggers jump, d-pad or left stick\n"
        "moves, Back or Start as Esc."};
    app.set_version_flag("--version", std::string("driftblock ") + DRIFTBLOCK_VERSION);

    drift::GameOptions options;
    std::string input;
    long long until = -1;
    std::vector<std::string> screenshots;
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
    std::string autoplay;
    int autoplayJobs = 2;
    app.add_option("--autoplay", autoplay, "play by itself, from the menu to the celebration: normal or blind")
        ->check(CLI::IsMember({"normal", "blind"}))
        ->excludes("--input")
        ->excludes(level);  // the planner plans the shipped level
    app.add_option("--autoplay-jobs", autoplayJobs, "look-ahead processes the autoplayer runs at one time (default 2)")
        ->check(CLI::Range(1, 64));
    drift::AutoplayOptions autoplayOptions;
    app.add_option("--autoplay-budget", autoplayOptions.frameBudget,
                   "work the autoplayer may spend on its search, in frames of play (default 4000000)")
        ->check(CLI::PositiveNumber);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    // The game's files are found next to the program (an installed tree keeps working when it is
    // moved), under DRIFTBLOCK_ROOT when that is set, or in the source folder of a build tree.
    const std::string levelMarker = std::string(drift::shippedLevelFolder) + "/" + drift::levelFileName;
    const drift::GameRoot root = drift::findGameRoot({"assets", levelMarker});
    if (root.dir.empty()) {
        std::string looked;
        for (const std::string& place : root.looked) looked += (looked.empty() ? "" : ", ") + place;
        sayOnStandardError("cannot find the game's files (assets/ and " + levelMarker + "); looked in " + looked +
                           ". Set DRIFTBLOCK_ROOT to the folder that holds them.");
        return 1;
    }
    options.rootDir = root.dir;
    if (until >= 0) options.untilMs = until;
    options.inputFile = input;

    // What the command line names, read before anything starts: a bad one is a bad command line.
    std::vector<drift::ScriptedTouch> touches;
    try {
        for (const std::string& shotOption : screenshots) options.screenshots.push_back(parseScreenshot(shotOption));
        if (!input.empty()) touches = drift::readInputScript(input);
    } catch (const drift::ParseError& e) {
        sayOnStandardError(e.what());
        return 2;
    }

    // The autoplayer plans in a headless game of its own, then plays the plan through the same
    // scripted touches as --input. Headless, it plans first; in a window the planning runs in a
    // process of its own, started before anything else, while the window opens at once and shows
    // how far it has come.
#if DRIFTBLOCK_AUTOPLAY
    std::optional<drift::PlayMode> autoplayMode;
    drift::Result<drift::AutoplayPlan> planned{drift::AutoplayPlan{}};
    drift::BackgroundPlan planning;
    if (!autoplay.empty()) {
        autoplayMode = drift::parseAutoplayMode(autoplay);
        autoplayOptions.rootDir = options.rootDir;
        autoplayOptions.mode = *autoplayMode;
        autoplayOptions.jobs = autoplayJobs;
        autoplayOptions.progress = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        if (options.headless) {
            planned = drift::planAutoplay(autoplayOptions);
        } else if (const drift::Status started = planning.start(autoplayOptions); !started) {
            sayOnStandardError("autoplay: " + started.error());
            return 1;
        }
    }
#else
    if (!autoplay.empty()) {
        // The autoplayer's look-ahead runs in processes of its own, which a browser cannot start.
        sayOnStandardError("--autoplay is not available in this build");
        return 2;
    }
#endif

    // On the heap: in a browser the frames go on after main has returned to the page.
    auto game = std::make_unique<drift::Game>(options);
    if (const drift::Status started = game->startUp(); !started) {
        sayOnStandardError(started.error());
        return 1;
    }
#if DRIFTBLOCK_AUTOPLAY
    if (autoplayMode && !options.headless) {
        PlanningScreen screen(game->fonts(), *autoplayMode);
        while (!planning.poll()) {
            screen.show(planning.percent());
            if (!game->showStill(screen.view(), 100)) {
                planning.cancel();
                return 0;  // the window was closed while planning
            }
        }
        planned = planning.take();
        screen.show(planned && planned->finished ? 100 : planning.percent());
        game->showStill(screen.view(), 0);
    }
    if (autoplayMode) {
        if (!planned) {
            sayOnStandardError("autoplay: " + planned.error());
            return 1;
        }
        const drift::AutoplayPlan& plan = *planned;
        if (plan.finished)
            std::fprintf(stderr, "autoplay: plan found: %zu touches, the finish line at %.3f s of play\n",
                         plan.touches.size() / 2, static_cast<double>(plan.endMs) / 1000);
        else
            std::fprintf(stderr,
                         "autoplay: no plan reaches the finish line within the search's limit; playing the best one, "
                         "which lasts %.1f s\n",
                         static_cast<double>(plan.endMs) / 1000);
        touches = plan.touches;
    }
#endif
    game->script(std::move(touches));
#if DRIFTBLOCK_AUTOPLAY
    std::optional<drift::AutoplayWatch> watch;
    if (autoplayMode) {
        watch.emplace(*autoplayMode);
        game->setFrameHook([&watch](drift::Game& g) { watch->observe(g); });
    }
    const int code = game->run();
    if (watch && code == 0 && !planned->finished) {
        sayOnStandardError("autoplay: no plan was found that reaches the finish line");
        return 1;
    }
    if (watch && code == 0 && !watch->celebrated()) {
        sayOnStandardError("autoplay: the run ended before the celebration");
        return 1;
    }
    return code;
#else
    return game->run();
#endif
} catch (const drift::ParseError& e) {
    // A file start-up needs that cannot be used (the layout): it names the file and the record.
    sayOnStandardError(e.what());
    return 1;
} catch (const std::exception& e) {
    // An exception nothing else caught ends the run with its message and status 1, not an abort.
    sayOnStandardError(e.what());
    return 1;
}
