#include "screens/fail_screen.h"

#include <optional>
#include <string>

#include "scene/director.h"
#include "scene/game_state.h"
#include "screens/button_pair.h"
#include "stats/statistics.h"

namespace drift {

namespace {

const Color white{1, 1, 1};
constexpr int lineFontSize = 24;

// Only damage from outside the game can take a file away between the level and this screen; the
// line still reads sensibly with a mark in the value's place.
const char* const missingValue = "?";

class FailScene : public Scene {
public:
    FailScene(Context& ctx, PlayMode mode)
        : Scene(ctx, routeTo(Screen::Fail, mode)), mode_(mode), store_(ctx.statistics.of(mode)) {}

    void create() override {
        View& v = view();
        // Drawing order is creation order: background, the two button pairs, then the two lines.
        v.newBackground("fail.png");
        Context* c = &ctx;
        const Route level = routeTo(Screen::Level, mode_);
        playButton_ = makeButtonPair(v, {"playBtn", "playAgainButton.png", "play2Btn", "playAgainButton2.png"}, 200, 50,
                                     130, 240, Activation::Tap, [c, level] { c->director.gotoScene(level); });
        mainButton_ = makeButtonPair(v, {"mainBtn", "mainMenuButton.png", "main2Btn", "mainMenuButton2.png"}, 200, 50,
                                     350, 240, Activation::Tap, [c] { c->director.gotoScene(Route::Menu); });
        // The texts get their content before the screen is seen, in showBefore.
        percent_ = &v.newText("percent", "", lineFontSize, white, 240, 160);
        attemptNumber_ = &v.newText("attemptNumber", "", lineFontSize, white, 240, 190);
        // Every death in the normal mode arms the menu's interstitial; blind deaths never do.
        if (mode_ == PlayMode::Normal) ctx.state.setMostrarInterstitial("si");
    }

    void showBefore() override {
        playButton_.reset();
        mainButton_.reset();
        // Read whole, as text: the lines show exactly what the level wrote.
        const std::optional<std::string> percent = store_.readText(Statistic::CurrentPercent);
        const std::optional<std::string> attempt = store_.readText(Statistic::CurrentAttempt);
        percent_->setText("You completed " + percent.value_or(missingValue) + "% of the level!");
        attemptNumber_->setText("This was attempt #" + attempt.value_or(missingValue));
    }

private:
    PlayMode mode_;
    const StatisticsStore& store_;
    ButtonPair playButton_, mainButton_;
    DisplayObject* percent_ = nullptr;
    DisplayObject* attemptNumber_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeFailScene(Context& ctx, PlayMode mode) {
    return std::make_unique<FailScene>(ctx, mode);
}

}  // namespace drift
