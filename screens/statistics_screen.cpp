#include "screens/statistics_screen.h"

#include <algorithm>
#include <optional>

#include "scene/director.h"
#include "scene/game_state.h"
#include "platform/fonts.h"
#include "screens/button_pair.h"
#include "stats/leading_number.h"
#include "stats/number_text.h"
#include "stats/statistics.h"

namespace drift {

namespace {

const Color white{1, 1, 1};
const Color yellow{1, 1, 0};
constexpr int labelFontSize = 16;
constexpr int minimumLabelFontSize = 9;
constexpr float contentWidth = 480;
constexpr float screenMargin = 2;
constexpr int valueFontSize = 14;
constexpr float buttonSize = 60;

// A value can still be absent after the screen's load when its file could not be written, and is
// unknown when its file could not be read: either way the screen does not know it.
const char* const missingValue = "?";
// The two-decimal average needs a number; a damaged average file gets a plain mark instead.
const char* const noAverage = "--";

struct Row {
    const char* normalName;
    const char* blindName;
    const char* label;
    float labelX, labelY;
    float valueX, valueY;
};

// Each value's object is its label's name followed by "1". The row named after first attempts
// shows the best number of attempts (the count of first-attempt completions is shown nowhere).
const Row rows[] = {
    {"currentAttempt", "currentBlindAttempt", "Current # of Attempts(resets to 0 after 100% completion):", 240, 110,
     240, 130},
    {"totalAttempt", "totalBlindAttempt", "Total # of Attempts:", 80, 150, 80, 170},
    {"bestPercent", "bestBlindPercent", "Best Completion %:", 380, 150, 380, 170},
    {"averagePercent", "averageBlindPercent", "Average Completion %:", 90, 190, 80, 210},
    {"hundredPercent", "hundredBlindPercent", "100% Completions:", 380, 190, 380, 210},
    {"firstAttempt", "firstBlindAttempt", "Best # of Attempts to 100%:", 240, 230, 240, 250},
};

std::string plain(const std::optional<std::string>& text) {
    return text.value_or(missingValue);
}

class StatisticsScene : public Scene {
public:
    StatisticsScene(Context& ctx, PlayMode mode)
        : Scene(ctx, routeTo(Screen::Statistics, mode)), mode_(mode), store_(ctx.statistics.of(mode)) {}

    void load() override {
        if (normal()) bringUpToDate();
    }

    void create() override {
        if (!normal()) bringUpToDate();
        View& v = view();
        v.newBackground(normal() ? "normalModeBackground.png" : "blindModeBackground.png");

        Context* c = &ctx;
        mainButton_ = makeButtonPair(
            v, {"mainBtn", "mainStat.png", normal() ? "main2Btn" : "main22Btn", "mainStat2.png"}, buttonSize,
            buttonSize, 70, 250, Activation::AnyTouch, [c] { c->director.gotoScene(Route::Menu); });
        const ButtonImages other =
            normal() ? ButtonImages{"blindBtn", "blindStatsButton.png", "blind2Btn", "blindStatsButton2.png"}
                     : ButtonImages{"normalBtn", "normalStatsButton.png", "normal2Btn", "normalStatsButton2.png"};
        const Route otherMode = routeTo(Screen::Statistics, normal() ? PlayMode::Blind : PlayMode::Normal);
        otherButton_ = makeButtonPair(v, other, buttonSize, buttonSize, 410, 250, Activation::AnyTouch,
                                      [c, otherMode] { c->director.gotoScene(otherMode); });

        const std::array<std::string, 6> values = statisticsValueTexts(shown_);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Row& row = rows[i];
            const std::string name = normal() ? row.normalName : row.blindName;
            v.newText(name, row.label, fittingFontSize(row.label, row.labelX), white, row.labelX, row.labelY);
            v.newText(name + "1", values[i], valueFontSize, yellow, row.valueX, row.valueY);
        }
    }

    void showBefore() override {
        mainButton_.reset();
        otherButton_.reset();
    }

private:
    bool normal() const { return mode_ == PlayMode::Normal; }

    // A label keeps its size unless the system font makes it wider than the screen allows around
    // its centre; then it shrinks just enough to be read whole instead of being cut at the edge.
    int fittingFontSize(const std::string& label, float centreX) const {
        const float room = 2 * std::min(centreX, contentWidth - centreX) - 2 * screenMargin;
        int size = labelFontSize;
        for (; size > minimumLabelFontSize; --size) {
            float width = 0, height = 0;
            ctx.fonts.measure(label, size, width, height);
            if (width <= room) break;
        }
        return size;
    }

    // The normal screen reads each value as a number and shows it written back as text; the blind
    // screen shows each file's text as it stands.
    void bringUpToDate() { shown_ = store_.statisticsScreenLoad(!normal()); }

    PlayMode mode_;
    StatisticsStore& store_;
    SavedStatistics shown_;
    ButtonPair mainButton_, otherButton_;
};

}  // namespace

std::array<std::string, 6> statisticsValueTexts(const SavedStatistics& saved) {
    std::string average = noAverage;
    if (isUnknown(saved, Statistic::AveragePercent)) {
        average = std::string(missingValue) + "%";
    } else if (saved.averagePercent) {
        const std::optional<double> number = leadingNumber(*saved.averagePercent);
        if (number) average = twoDecimals(*number) + "%";
    }
    return {plain(saved.currentAttempt), plain(saved.totalAttempt), plain(saved.bestPercent) + "%", average,
            plain(saved.completions),    plain(saved.bestAttempt)};
}

std::unique_ptr<Scene> makeStatisticsScene(Context& ctx, PlayMode mode) {
    return std::make_unique<StatisticsScene>(ctx, mode);
}

}  // namespace drift
