// The desktop's autoplayer: the search forks look-ahead processes, or runs in a planning process
// of its own beside the window.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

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
        view_.newText("planningHint", "then it plays in this window; Esc quits", 12, Color{0.7f, 0.7f, 0.7f}, 240, 290);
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
        if (headless_) planned_ = planAutoplay(options_);
        else if (!waitForPlan(game)) return 0;  // the window was closed while planning
        if (!planned_) {
            say("autoplay: " + planned_.error());
            return 1;
        }
        const AutoplayPlan& plan = *planned_;
        if (plan.finished)
            std::fprintf(stderr, "autoplay: plan found: %zu touches, the finish line at %.3f s of play\n",
                         plan.touches.size() / 2, static_cast<double>(plan.endMs) / 1000);
        else
            std::fprintf(stderr,
                         "autoplay: no plan reaches the finish line within the search's limit; playing the best one, "
                         "which lasts %.1f s\n",
                         static_cast<double>(plan.endMs) / 1000);
        game.script(plan.touches);
        watch_.emplace(*mode_);
        game.setFrameHook([this](Game& g) { watch_->observe(g); });
        return std::nullopt;
    }

    int finish(int code) const override {
        if (!watch_ || code != 0) return code;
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
    // Shows the planning's progress in the window until the plan is there; false when the window
    // was closed meanwhile.
    bool waitForPlan(Game& game) {
        PlanningScreen screen(game.fonts(), *mode_);
        while (!planning_.poll()) {
            screen.show(planning_.percent());
            if (!game.showStill(screen.view(), 100)) {
                planning_.cancel();
                return false;
            }
        }
        planned_ = planning_.take();
        screen.show(planned_ && planned_->finished ? 100 : planning_.percent());
        game.showStill(screen.view(), 0);
        return true;
    }

    bool headless_;
    std::optional<PlayMode> mode_;
    AutoplayOptions options_;
    BackgroundPlan planning_;
    Result<AutoplayPlan> planned_{AutoplayPlan{}};
    std::optional<AutoplayWatch> watch_;
};

}  // namespace

std::unique_ptr<AutoplayRun> makeAutoplayRun(const CommandLine& line) {
    return std::make_unique<DesktopAutoplayRun>(line);
}

}  // namespace drift
