// The route table: every route leads to a scene of its own that carries the route's name into the
// trace, the names are the ones the trace has always written, and each mode reaches its own scenes.
#include <gtest/gtest.h>

#include <set>

#include "scene/director.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

TEST(RouteTable, EveryRouteEntersItsOwnSceneUnderTheNameTheTraceWrites) {
    for (const RouteEntry& entry : routeTable) {
        SCOPED_TRACE(entry.name);
        GameHarness h;
        // Entered from another scene, so that the steps under the name are the entered scene's.
        if (entry.route == Route::Menu) {
            ASSERT_TRUE(h.game().director().gotoScene(Route::About));
            ASSERT_TRUE(h.runUntilScene("about"));
        }
        ASSERT_TRUE(h.game().director().gotoScene(entry.route));
        ASSERT_TRUE(h.runUntilScene(entry.name));
        EXPECT_EQ(h.game().director().current()->route(), entry.route);
        const nlohmann::json go = h.trace("goto").back();
        EXPECT_EQ(go["scene"], entry.name);
        // From the entry's load on, the scene runs its steps under the route's name (the scene
        // left in between runs its own under its own name).
        const std::vector<nlohmann::json> steps = h.trace("scene");
        std::size_t load = steps.size();
        for (std::size_t i = 0; i < steps.size(); ++i)
            if (steps[i]["scene"] == entry.name && steps[i]["step"] == "load") load = i;
        std::vector<std::string> entered;
        for (std::size_t i = load; i < steps.size(); ++i)
            if (steps[i]["scene"] == entry.name) entered.push_back(steps[i]["step"]);
        EXPECT_EQ(entered, (std::vector<std::string>{"load", "create", "showBefore", "showAfter"}));
    }
}

TEST(RouteTable, KeepsTheNamesThatTracesAndRecordedRunsRelyOn) {
    const std::set<std::string> expected = {"menu",      "about",     "howTo",      "level1",          "blindLevel",
                                            "fail",      "blindFail", "100Percent", "blind100Percent", "stats",
                                            "blindStats"};
    std::set<std::string> names;
    for (const RouteEntry& entry : routeTable) names.insert(entry.name);
    EXPECT_EQ(names, expected);
}

TEST(RouteTable, EachModeReachesItsOwnScreensAndTheOthersAreShared) {
    struct Case {
        Screen screen;
        Route normal, blind;
    };
    const Case cases[] = {
        {Screen::Menu, Route::Menu, Route::Menu},
        {Screen::About, Route::About, Route::About},
        {Screen::Practice, Route::Practice, Route::Practice},
        {Screen::Level, Route::Level, Route::BlindLevel},
        {Screen::Fail, Route::Fail, Route::BlindFail},
        {Screen::Celebration, Route::Celebration, Route::BlindCelebration},
        {Screen::Statistics, Route::Statistics, Route::BlindStatistics},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(routeTo(c.screen, PlayMode::Normal), c.normal) << routeName(c.normal);
        EXPECT_EQ(routeTo(c.screen, PlayMode::Blind), c.blind) << routeName(c.blind);
        EXPECT_EQ(routeScreen(c.blind), c.screen);
    }
}

TEST(RouteTable, AScreenWithoutASceneIsFoundBeforeAnythingIsEntered) {
    Director director;
    EXPECT_EQ(director.screenWithoutScene(), Screen::Menu);
    const auto none = [](Context&, PlayMode) { return std::unique_ptr<Scene>(); };
    for (std::size_t i = 0; i < screenCount; ++i)
        if (static_cast<Screen>(i) != Screen::Celebration) director.registerScreen(static_cast<Screen>(i), none);
    EXPECT_EQ(director.screenWithoutScene(), Screen::Celebration);
    director.registerScreen(Screen::Celebration, none);
    EXPECT_EQ(director.screenWithoutScene(), std::nullopt);
}

}  // namespace
}  // namespace drift::testing
