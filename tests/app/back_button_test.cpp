// The back button (Esc, a controller's Back): from every screen but the menu and the levels back
// to the menu with that screen's fade; a level pauses first, and the next press leaves it; on the
// menu it asks once and then quits.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

void back(Game& game) {
    game.input(InputEvent::of(Action::Back));
}

TEST(BackButton, GoesToTheMenuWithTheFadeFromEveryOtherScreen) {
    for (const char* scene : {"level1", "blindLevel", "fail", "blindFail", "100Percent", "blind100Percent", "stats",
                              "blindStats", "howTo", "about"}) {
        SCOPED_TRACE(scene);
        GameHarness h;
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(scene)));
        ASSERT_TRUE(h.runUntilScene(scene));
        const int64_t at = h.game().nowMs();
        const bool level = std::string(scene) == "level1" || std::string(scene) == "blindLevel";
        if (level) {
            back(h.game());  // pauses
            EXPECT_TRUE(h.game().paused());
        }
        back(h.game());
        auto gotos = h.trace("goto");
        EXPECT_EQ(gotos.back()["scene"], "menu");
        EXPECT_EQ(gotos.back()["effect"], "fade");
        EXPECT_EQ(gotos.back()["ms"], 800);
        EXPECT_EQ(gotos.back()["t"], at);
        back(h.game());  // a second press during the fade is absorbed
        EXPECT_EQ(h.trace("goto").size(), gotos.size());
        ASSERT_TRUE(h.runUntilScene("menu"));
        EXPECT_FALSE(h.game().quitRequested());
    }
}

TEST(BackButton, OnTheMenuAsksOnceThenQuits) {
    GameHarness h;
    h.frames(3);
    back(h.game());
    EXPECT_FALSE(h.game().quitRequested());
    EXPECT_TRUE(h.game().askingToQuit());
    back(h.game());
    EXPECT_TRUE(h.game().quitRequested());
    EXPECT_EQ(h.game().run(), 0);
    EXPECT_EQ(h.trace().back()["ev"], "quit");
}

TEST(BackButton, DuringAChangeToTheMenuDoesNotQuit) {
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::About));
    ASSERT_TRUE(h.runUntilScene("about"));
    back(h.game());
    h.frames(3);
    back(h.game());  // the menu is being entered, not shown yet
    EXPECT_FALSE(h.game().quitRequested());
}

// Leaving a level by the back button updates its statistics exactly as leaving it by a death does:
// the same nine files with the same values, when both leave at the same moment of the same play.
TEST(BackButton, LeavingALevelUpdatesTheStatisticsAsADeathDoes) {
    for (const char* level : {"level1", "blindLevel"}) {
        SCOPED_TRACE(level);
        GameHarness died;
        ASSERT_TRUE(died.game().director().gotoScene(routeNamed(level)));
        ASSERT_TRUE(died.runUntilScene(level));
        // The block, left alone, falls onto the bottom spike wall.
        while (died.trace("death").empty() && died.game().nowMs() < 20000) died.frames(1);
        ASSERT_FALSE(died.trace("death").empty());
        const int64_t deathMs = died.trace("death").front()["t"];
        ASSERT_TRUE(died.runUntilScene(std::string(level) == "level1" ? "fail" : "blindFail"));

        GameHarness left;
        ASSERT_TRUE(left.game().director().gotoScene(routeNamed(level)));
        ASSERT_TRUE(left.runUntilScene(level));
        // The frame before the death's (in the death's own frame the death wins over the key).
        while (left.game().nowMs() + 40 < deathMs) left.frames(1);
        back(left.game());  // pauses
        back(left.game());  // leaves
        ASSERT_TRUE(left.runUntilScene("menu"));

        const bool blind = std::string(level) == "blindLevel";
        const char* normalFiles[] = {"currentAttempt.txt", "totalAttempt.txt",   "bestAttempt.txt",
                                     "firstAttempt.txt",   "100Completions.txt", "currentPercent.txt",
                                     "bestPercent.txt",    "totalPercent.txt",   "averagePercent.txt"};
        const char* blindFiles[] = {"currentBlindAttempt.txt", "totalBlindAttempt.txt",   "bestBlindAttempt.txt",
                                    "firstBlindAttempt.txt",   "100BlindCompletions.txt", "currentBlindPercent.txt",
                                    "bestBlindPercent.txt",    "totalBlindPercent.txt",   "averageBlindPercent.txt"};
        int present = 0;
        for (const char* file : blind ? blindFiles : normalFiles) {
            SCOPED_TRACE(file);
            EXPECT_EQ(left.file(file), died.file(file));
            present += left.file(file).has_value();
        }
        EXPECT_GT(present, 0) << "the level wrote its statistics";
    }
}

TEST(BackButton, ClosesAShownInterstitialFirst) {
    GameHarness h;
    // Armed as a normal-mode death arms it, the interstitial shows at the menu's next advert
    // events, once the first visit has loaded one.
    h.frames(30);
    h.game().state().setMostrarInterstitial("si");
    h.tap(240, 284);
    ASSERT_TRUE(h.runUntilScene("about"));
    h.tap(300, 260);  // about's menu button
    ASSERT_TRUE(h.runUntilScene("menu"));
    for (int i = 0; i < 60 && !h.game().context().ads.interstitialShown(); ++i) h.frames(1);
    ASSERT_TRUE(h.game().context().ads.interstitialShown());
    back(h.game());
    EXPECT_FALSE(h.game().context().ads.interstitialShown());
    EXPECT_FALSE(h.game().quitRequested()) << "the press only closed the advert";
    back(h.game());
    EXPECT_TRUE(h.game().askingToQuit());
    back(h.game());
    EXPECT_TRUE(h.game().quitRequested());
}

}  // namespace
}  // namespace drift::testing
