// Which key reaches what on which screen: the back button (Esc, a controller's Back), the pause
// key (P, a controller's Start) and the window being left, in the levels, on the menu and on the
// other screens; the pause notice they share over a level; the menu's question before quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// Feeds keys, touches and window events straight into a game harness and checks what each one does
// on the screen it meets. A table of cases runs through one parameterised test; the tests after it
// look closer at the pause, its notice, a death that comes before the key, and the question before
// quitting. Input acts as soon as it is handed in, which is why many checks follow it with no
// frame between, while the clock and the fades need frames to move. The scene changes are judged
// by the "goto" events of the trace.
struct KeyCase {
    const char* name;
    const char* scene;            ///< where the presses are made
    std::vector<Action> presses;  ///< one after another, a frame apart
    const char* expect;           ///< "paused", "playing", "asking", "quit", or the scene gone to
};

// GoogleTest prints a failing case through this operator; without it the parameter would be shown
// as raw bytes. It has to stay in the namespace of KeyCase to be found.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
    return out << c.name;
}

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, ReachWhatTheTableSays) {
    const KeyCase& c = GetParam();
    GameHarness h;
    // The harness starts on the menu, so only the other scenes have to be entered first.
    if (std::string(c.scene) != "menu") {
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(c.scene)));
    }
    ASSERT_TRUE(h.runUntilScene(c.scene));
    h.frames(2);
    // Counted after the arrival, so that the change of scene that led here is not taken for the
    // work of a press.
    const size_t gotos = h.trace("goto").size();
    for (const Action press : c.presses) {
        h.game().input(InputEvent::of(press));
        // The frame lets one press take effect before the next, as in the rows where a second Esc
        // acts on what the first one opened.
        h.frames(1);
    }
    const std::string expect = c.expect;
    // Each state is compared both ways: a row that expects "menu" also demands that the game is
    // neither paused, nor asking, nor quitting.
    EXPECT_EQ(h.game().paused(), expect == "paused");
    EXPECT_EQ(h.game().askingToQuit(), expect == "asking");
    EXPECT_EQ(h.game().quitRequested(), expect == "quit");
    const auto after = h.trace("goto");
    // These four words name states in which no scene change may have begun; any other word is read
    // as the name of a scene. A new state word has to be added here, or the test would wait for a
    // scene of that name.
    if (expect == "paused" || expect == "playing" || expect == "asking" || expect == "quit") {
        EXPECT_EQ(after.size(), gotos) << "no change of scene";
        if (expect == "playing") {
            EXPECT_FALSE(h.game().suspended());
        }
    } else {
        // Exactly one change: a press that started two, or one that went on to the screen behind,
        // would fail here.
        ASSERT_EQ(after.size(), gotos + 1);
        EXPECT_EQ(after.back()["scene"], expect);
        EXPECT_EQ(after.back()["effect"], "fade");
        EXPECT_EQ(after.back()["ms"], 800);
        ASSERT_TRUE(h.runUntilScene(expect));
    }
}

const Action esc = Action::Back, p = Action::Pause;

// The name of a row becomes part of the test's name, so it must be unique and made of letters and
// digits. To read a row, take StartAfterTheQuestionStillPlays: esc opens the question, p then
// presses PLAY beneath it, so the scene is "level1" and askingToQuit() must be false again.
INSTANTIATE_TEST_SUITE_P(Table, Keys,
                         ::testing::Values(KeyCase{"EscInALevelPauses", "level1", {esc}, "paused"},
                                           KeyCase{"PInALevelPauses", "level1", {p}, "paused"},
                                           KeyCase{"EscInTheBlindLevelPauses", "blindLevel", {esc}, "paused"},
                                           KeyCase{"EscOnThePauseLeavesForTheMenu", "level1", {esc, esc}, "menu"},
                                           KeyCase{"EscOnAPauseByPLeavesForTheMenu", "blindLevel", {p, esc}, "menu"},
                                           KeyCase{"PAgainGoesOn", "level1", {p, p}, "playing"},
                                           KeyCase{"AnyPlayKeyGoesOn", "level1", {esc, Action::JumpLeft}, "playing"},
                                           KeyCase{"EscOnTheMenuAsks", "menu", {esc}, "asking"},
                                           KeyCase{"EscTwiceOnTheMenuQuits", "menu", {esc, esc}, "quit"},
                                           KeyCase{"StartOnTheMenuPressesPlay", "menu", {p}, "level1"},
                                           KeyCase{"StartAfterTheQuestionStillPlays", "menu", {esc, p}, "level1"},
                                           KeyCase{"EscOnTheFailScreenGoesToTheMenu", "fail", {esc}, "menu"},
                                           KeyCase{"EscOnTheCelebrationGoesToTheMenu", "100Percent", {esc}, "menu"},
                                           KeyCase{"EscOnTheStatisticsGoesToTheMenu", "stats", {esc}, "menu"},
                                           KeyCase{"EscInThePracticeArenaGoesToTheMenu", "howTo", {esc}, "menu"},
                                           KeyCase{"EscOnTheAboutScreenGoesToTheMenu", "about", {esc}, "menu"},
                                           KeyCase{"POnTheFailScreenDoesNothing", "fail", {p}, "playing"}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(Pause, TheGameStandsStillUnderItAndTheTouchThatGoesOnPushesNothing) {
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::Level));
    ASSERT_TRUE(h.runUntilScene("level1"));
    h.frames(3);
    h.game().input(InputEvent::of(Action::Back));
    ASSERT_TRUE(h.game().paused());
    // Clock and block are read once the pause is up, so whatever moved in the three frames before
    // does not count.
    const int64_t at = h.game().nowMs();
    const DisplayObject* block = h.object("greenBlock");
    ASSERT_NE(block, nullptr);
    const float y = block->y;
    h.frames(60);
    EXPECT_EQ(h.game().nowMs(), at);
    EXPECT_EQ(block->y, y);
    // The touch lands on a panel that would push the block, so an unchanged count shows that the
    // pause kept both its press and its lift from the level.
    const size_t touches = h.trace("touch").size();
    h.game().input(InputEvent{TouchPhase::Began, 22, 240});  // on the jump-left panel
    h.game().input(InputEvent{TouchPhase::Ended, 22, 240});
    EXPECT_FALSE(h.game().paused());
    EXPECT_EQ(h.trace("touch").size(), touches) << "the touch only went on";
    h.frames(1);
    EXPECT_GT(h.game().nowMs(), at);
}

TEST(Pause, TheNoticeSaysHowToGoOnAndHowToLeave) {
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::Level));
    ASSERT_TRUE(h.runUntilScene("level1"));
    h.game().input(InputEvent::of(Action::Pause));
    ASSERT_NE(h.game().director().topOverlay(), nullptr);
    // The view belongs to the overlay, so this reference and the objects found in it hold only
    // while the notice is on the stack.
    const View& notice = h.game().director().topOverlay()->view();
    const DisplayObject* title = notice.find("paused");
    const DisplayObject* help = notice.find("pauseHelp");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(title->text() + " " + help->text(), "paused: tap or press a key to go on, Esc for the menu");
}

TEST(Pause, LeavingTheWindowPausesALevelAndTheNoticeStaysWhenItIsBack) {
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::Level));
    ASSERT_TRUE(h.runUntilScene("level1"));
    // The kind alone makes this a suspension; phase and position are fillers. No frame runs before
    // the check, because the pause must already be up when the picture freezes.
    h.game().input(InputEvent{TouchPhase::Began, 0, 0, InputEvent::Kind::Suspend});
    EXPECT_TRUE(h.game().paused()) << "the frozen frame shows the pause";
    h.game().input(InputEvent{TouchPhase::Began, 0, 0, InputEvent::Kind::Resume});
    h.frames(10);
    EXPECT_TRUE(h.game().paused());
    // Esc after the return finds the same notice as before and leaves for the menu, which shows
    // that the pause still works and is not merely drawn.
    h.game().input(InputEvent::of(Action::Back));
    EXPECT_EQ(h.trace("goto").back()["scene"], "menu");
}

TEST(Pause, ADeathInTheFrameOfTheEscWinsAndTheFailScreenFollows) {
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::Level));
    ASSERT_TRUE(h.runUntilScene("level1"));
    // The block, left alone, falls onto the bottom spike wall.
    while (h.trace("death").empty() && h.game().nowMs() < 20000) h.frames(1);
    // The loop also gives up at 20000 ms, so the death has to be confirmed before the presses
    // below mean anything.
    ASSERT_FALSE(h.trace("death").empty());
    // Both keys arrive between the frame of the death and the next one, while the level is still
    // the current scene. A pause opened here would hold the clock and keep the fail screen from
    // coming.
    h.game().input(InputEvent::of(Action::Back));
    EXPECT_FALSE(h.game().paused());
    h.game().input(InputEvent::of(Action::Pause));
    EXPECT_FALSE(h.game().paused());
    h.frames(1);
    // The last change being the one to "fail" also shows that Esc did not send the game to the
    // menu.
    EXPECT_EQ(h.trace("goto").back()["scene"], "fail");
    EXPECT_TRUE(h.runUntilScene("fail"));
}

// Start on the menu is a tap on PLAY: the same touches, the same change of scene, at the same time.
TEST(Pause, StartOnTheMenuIsATapOnPlay) {
    // Two games run side by side for the same number of frames, so their whole traces, times
    // included, can be compared for equality.
    GameHarness tapped, started;
    tapped.frames(5);
    started.frames(5);
    tapped.tap(100, 174);
    // This single event has to yield both the press and the lift that the tap yields in the other
    // game.
    started.game().input(InputEvent::of(Action::Pause));
    tapped.frames(30);
    started.frames(30);
    EXPECT_EQ(started.trace(), tapped.trace());
}

TEST(QuitQuestion, ATouchOnTheMenuActsAndClosesIt) {
    GameHarness h;
    h.frames(3);
    h.game().input(InputEvent::of(Action::Back));
    ASSERT_TRUE(h.game().askingToQuit());
    EXPECT_FALSE(h.game().suspended()) << "the menu goes on under the question";
    h.game().input(InputEvent{TouchPhase::Began, 240, 284});  // the about button
    h.game().input(InputEvent{TouchPhase::Ended, 240, 284});
    // One touch does two things: it closes the question and still presses the button under it,
    // unlike the touch that ends a pause.
    EXPECT_FALSE(h.game().askingToQuit());
    EXPECT_EQ(h.trace("goto").back()["scene"], "about");
    ASSERT_TRUE(h.runUntilScene("about"));
    // A question left open would take this Esc as the second one and quit; closed, it leaves Esc
    // to the about screen.
    h.game().input(InputEvent::of(Action::Back));
    EXPECT_FALSE(h.game().quitRequested());
}

}  // namespace
}  // namespace drift::testing
