// The desktop's autoplayer: the search forks look-ahead processes, or runs in a planning process
// of its own beside the window, which plays the touches as the search settles them.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "autoplay/autoplayer.h"
#include "autoplay/background_plan.h"
#include "program/autoplay_run.h"
#include "program/say.h"

namespace drift {

namespace {

// What the window shows while the autoplayer plans: a bar and the share of the level planned.
class PlanningScreen {
public:
    PlanningScreen(const Fonts& fonts, PlayMode mode) : view_("planning", nullptr, nullptr, &fonts) {
        const char* title =
            mode == PlayMode::Blind ? "The autoplayer plans its run (blind mode)" : "The autoplayer plans its run";
        view_.newText("planningTitle", title, 20, Color{1, 1, 1}, 240, 110);
        view_.newImage("planningTrack", "blueWall.png", barWidth + 8, 28, 240, 170);
        fill_ = &view_.newImage("planningBar", "greenBlock.png", 0, 20, barLeft, 170);
        share_ = &view_.newText("planningShare", "0% of the level planned", 16, Color{1, 1, 0}, 240, 215);
        view_.newText("planningHint", "the play goes on when the search is ahead again; Esc quits", 12,
                      Color{0.7f, 0.7f, 0.7f}, 240, 290);
        fill_->visible = false;
    }

    void show(int percent) {
        const float width = barWidth * static_cast<float>(std::clamp(percent, 0, 100)) / 100;
        fill_->visible = width > 0;
        fill_->width = width;
        fill_->x = barLeft + width / 2;
        share_->setText(std::to_string(std::clamp(percent, 0, 100)) + "% of the level planned");
    }

    const View& view() const { return view_; }

private:
    static constexpr float barWidth = 320;
    static constexpr float barLeft = 240 - barWidth / 2;
    View view_;
    DisplayObject* fill_ = nullptr;
    DisplayObject* share_ = nullptr;
};

class DesktopAutoplayRun : public AutoplayRun {
public:
    explicit DesktopAutoplayRun(const CommandLine& line) : headless_(line.game.headless) {
        if (line.autoplay.empty()) return;
        mode_ = parseAutoplayMode(line.autoplay);
        options_ = line.autoplayOptions;
        options_.rootDir = line.game.rootDir;
        options_.mode = *mode_;
        options_.jobs = line.autoplayJobs;
        options_.progress = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
    }

    std::optional<int> start() override {
        // Headless, the planning waits for the game's start-up (play), so that a data directory
        // in use by another game refuses this one at once, not after the whole search.
        if (!mode_ || headless_) return std::nullopt;
        if (const Status started = planning_.start(options_); !started) {
            say("autoplay: " + started.error());
            return 1;
        }
        return std::nullopt;
    }

    std::optional<int> play(Game& game) override {
        if (!mode_) return std::nullopt;
        watch_.emplace(*mode_);
        if (!headless_) {
            // The play starts at once and follows behind the search.
            screen_.emplace(game.fonts(), *mode_);
            game.setFrameHook([this](Game& g) {
                beforeFrame(g);
                watch_->observe(g);
            });
            return std::nullopt;
        }
        planned_ = planAutoplay(options_);
        if (!planned_) {
            say("autoplay: " + planned_.error());
            return 1;
        }
        sayPlan(*planned_);
        game.script(planned_->touches);
        game.setFrameHook([this](Game& g) { watch_->observe(g); });
        return std::nullopt;
    }

    int finish(int code) const override {
        if (!watch_) return code;
        if (closed_) return 0;  // the window was closed while the search was behind
        if (!headless_ && !done_) {
            say("autoplay: the run ended before the celebration");
            return code == 0 ? 1 : code;  // the planning ends with the run
        }
        if (!planned_) return 1;  // said when the plan came
        if (code != 0) return code;
        if (!planned_->finished) {
            say("autoplay: no plan was found that reaches the finish line");
            return 1;
        }
        if (!watch_->celebrated()) {
            say("autoplay: the run ended before the celebration");
            return 1;
        }
        return code;
    }

private:
    static void sayPlan(const AutoplayPlan& plan) {
        if (plan.finished)
            std::fprintf(stderr, "autoplay: plan found: %zu touches, the finish line at %.3f s of play\n",
                         plan.touches.size() / 2, static_cast<double>(plan.endMs) / 1000);
        else
            std::fprintf(stderr,
                         "autoplay: no plan reaches the finish line within the search's limit; playing the best one, "
                         "which lasts %.1f s\n",
                         static_cast<double>(plan.endMs) / 1000);
    }

    // At the start of every frame in a window: takes in what the search has settled, and while
    // this frame's touches are not settled yet, holds the play and shows the bar.
    void beforeFrame(Game& game) {
        while (!done_) {
            const bool over = planning_.poll();
            const std::vector<ScriptedTouch>& settled = planning_.settled();
            if (settled.size() > taken_) {
                game.addScript({settled.begin() + static_cast<std::ptrdiff_t>(taken_), settled.end()});
                taken_ = settled.size();
            }
            if (over) {
                takePlan(game);
                return;
            }
            if (game.nowMs() < planning_.settledMs()) return;
            screen_->show(planning_.percent());
            if (!game.showStill(screen_->view(), 50)) {
                planning_.cancel();  // the window was closed while the search was behind
                closed_ = true;
                done_ = true;
            }
        }
    }

    // The search has ended: the rest of its plan follows the touches already played.
    void takePlan(Game& game) {
        done_ = true;
        planned_ = planning_.take();
        if (!planned_) {
            say("autoplay: " + planned_.error());
            game.quit();
            return;
        }
        const std::vector<ScriptedTouch>& touches = planned_->touches;
        const std::vector<ScriptedTouch>& settled = planning_.settled();
        const auto same = [](const ScriptedTouch& a, const ScriptedTouch& b) {
            return a.ms == b.ms && a.phase == b.phase && a.x == b.x && a.y == b.y;
        };
        sayPlan(*planned_);
        const auto played = static_cast<std::ptrdiff_t>(taken_);
        if (touches.size() < taken_ || !std::equal(settled.begin(), settled.begin() + played, touches.begin(), same)) {
            // Only a search that gave up can end on a plan that leaves what was played.
            say("autoplay: the plan found leaves the touches already played");
            game.quit();
            return;
        }
        game.addScript({touches.begin() + played, touches.end()});
    }

    bool headless_;
    std::optional<PlayMode> mode_;
    AutoplayOptions options_;
    BackgroundPlan planning_;
    Result<AutoplayPlan> planned_{AutoplayPlan{}};
    std::optional<AutoplayWatch> watch_;
    std::optional<PlanningScreen> screen_;  ///< in a window, shown while the search is behind
    size_t taken_ = 0;                      ///< settled touches handed to the game so far
    bool done_ = false;                     ///< the search has ended and its plan was taken
    bool closed_ = false;
};

}  // namespace

std::unique_ptr<AutoplayRun> makeAutoplayRun(const CommandLine& line) {
    return std::make_unique<DesktopAutoplayRun>(line);
}

}  // namespace drift
