// Suspending like a phone app, through the window's own events: a real window on SDL's dummy
// video driver, fed with the window events a desktop sends when it is minimised or loses focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/letterbox.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// Runs a whole game with a real trace file and pushes window, key and mouse events into SDL's
// queue, as a desktop would. Pushed events wait there until frame() runs, so a test runs frames
// before it looks at their effect; a few steps call input() directly instead. The tests set apart
// three behaviours: an ordinary screen goes on by itself when the window is back, a level stays
// paused until a press, and a scripted run does not stop until its touches are done.
class Suspend : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its drivers when its subsystems start, so both hints have to be set before
        // startUp().
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        tracePath = freshDir("trace") + "/trace.jsonl";
        GameOptions options;
        options.rootDir = DRIFTBLOCK_SOURCE_DIR;
        options.dataDir = freshDir("data");
        options.traceFile = tracePath;
        game = std::make_unique<Game>(options);
        const Status started = game->startUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a game
        // that did not start.
        ASSERT_TRUE(started) << started.error();
        game->frame();
    }

    // SDL_PushEvent copies the event, so a local one will do, and returns 1 only if it was queued.
    // The helpers return void because ASSERT_EQ needs that; a failure leaves the helper, not the
    // test that called it.
    static void windowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Only the scancode is filled in, so the game has to know these keys by their position on the
    // keyboard, not by their symbol.
    static void key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Takes window pixels, not the game's own coordinates; the caller converts them.
    static void mouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->frame();
    }
    // A scene counts as shown once it is current and its change is over, since a scene can be
    // current while the fade still runs. It is checked before each frame, so a scene already shown
    // costs none, and 200 frames bound the wait.
    bool runUntilShown(const std::string& scene) {
        for (int i = 0; i < 200; ++i) {
            if (game->director().current()->name() == scene && !game->director().changing()) return true;
            game->frame();
        }
        return false;
    }
    // Counts events since start-up, so tests compare it with an earlier count. Without the flush,
    // events still buffered would be missing from the file.
    size_t count(const std::string& ev) {
        game->context().trace.flush();
        size_t n = 0;
        for (auto& e : readTrace(tracePath))
            if (e["ev"] == ev) ++n;
        return n;
    }

    std::string tracePath;
    std::unique_ptr<Game> game;
};

TEST_F(Suspend, AScreenStandsStillWhileAwayAndGoesOnAtOnceWhenBack) {
    for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        const int64_t before = game->nowMs();
        windowEvent(away);
        frames(30);
        EXPECT_TRUE(game->suspended());
        EXPECT_EQ(game->nowMs(), before) << "the virtual clock stands";
        // Each way of leaving is undone by its own counterpart: focus lost by focus gained,
        // minimised by restored.
        windowEvent(away == SDL_WINDOWEVENT_FOCUS_LOST ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_RESTORED);
        frames(1);
        EXPECT_FALSE(game->suspended());
        EXPECT_FALSE(game->paused());
        EXPECT_GT(game->nowMs(), before) << "one frame on";
    }
}

TEST_F(Suspend, NoFadeTimerOrAdvertMovesWhileAway) {
    // The menu's advert client answers through timers; a fade runs on the clock.
    const size_t ads = count("ad");
    // The fade begins before the window is left, so there is something under way that has to stop
    // in the middle and finish later.
    ASSERT_TRUE(game->director().gotoScene(Route::About));
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(100);
    EXPECT_TRUE(game->director().changing()) << "the fade stands where it was";
    EXPECT_EQ(count("ad"), ads);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(runUntilShown("about"));
}

TEST_F(Suspend, ALevelWaitsForATouchThatPushesNothing) {
    ASSERT_TRUE(game->director().gotoScene(Route::Level));
    ASSERT_TRUE(runUntilShown("level1"));
    frames(5);
    const DisplayObject* block = game->director().current()->view().find("greenBlock");
    ASSERT_NE(block, nullptr);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The event is taken up in these frames; reading clock and position only afterwards keeps
    // earlier movement out of the comparison.
    frames(2);
    const int64_t at = game->nowMs();
    const float x = block->x, y = block->y;
    frames(60);
    EXPECT_EQ(game->nowMs(), at);
    EXPECT_EQ(block->x, x);
    EXPECT_EQ(block->y, y) << "the block hangs where it was";

    windowEvent(SDL_WINDOWEVENT_RESTORED);
    frames(30);
    // Restoring the window ends the absence but not the pause, so the clock reading taken before
    // still holds 30 frames later.
    EXPECT_TRUE(game->paused()) << "back, but the level waits for a touch";
    EXPECT_EQ(game->nowMs(), at);

    // The same key is pressed twice below: the first press and release must add nothing to these
    // counts, the second must add two touches, one for the press and one for the release.
    const size_t touches = count("touch"), sounds = count("sound");
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);  // the jump key: here it only resumes
    frames(1);
    key(SDL_KEYUP, SDL_SCANCODE_Q);
    frames(1);
    EXPECT_FALSE(game->suspended());
    EXPECT_EQ(count("touch"), touches) << "the resuming press reaches no panel";
    EXPECT_EQ(count("sound"), sounds) << "no jump sound";
    EXPECT_GT(game->nowMs(), at);

    // The next press plays again.
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);
    frames(1);
    key(SDL_KEYUP, SDL_SCANCODE_Q);
    frames(1);
    EXPECT_EQ(count("touch"), touches + 2);
}

TEST_F(Suspend, AScriptedRunGoesOnWhileAwayAndSuspendsOnlyWhenItsTouchesAreDone) {
    // PLAY, then a jump once the level is shown, then nothing more.
    const int64_t last = game->nowMs() + 3000;
    // The second tap comes 2900 ms after the first, which leaves the change to the level time to
    // finish before the jump panel is touched.
    game->script({ScriptedTouch{game->nowMs() + 100, ScriptedTouch::Phase::Tap, 100, 174},
                  ScriptedTouch{last, ScriptedTouch::Phase::Tap, 22, 240}});
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(3);
    EXPECT_FALSE(game->suspended()) << "a replay does not wait for the window";
    const int64_t away = game->nowMs();
    // The loop stops as soon as the clock has passed the last touch; the bound of 200 frames ends
    // it if the clock stands still.
    for (int i = 0; i < 200 && game->nowMs() <= last; ++i) frames(1);
    EXPECT_GT(game->nowMs(), last) << "the clock ran through the whole script from " << away;
    EXPECT_GT(count("touch"), 0u) << "and the script's touches were delivered";
    EXPECT_FALSE(game->suspended());

    // The script is done and the window still away, yet the game was not suspended: the end of the
    // script alone does not do it. The focus is given back first so that the next loss is a new
    // one.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(1);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    EXPECT_TRUE(game->suspended()) << "with the script done, leaving the window suspends the game again";
}

// The click that focuses the window acts, whether the window manager sends the focus before the
// click or after it.
TEST_F(Suspend, TheClickThatBringsTheWindowBackActs) {
    // Both orders run in the same game, so each round ends by going back to the menu, where the
    // next one starts.
    for (const bool focusFirst : {true, false}) {
        SCOPED_TRACE(focusFirst ? "focus, then click" : "click, then focus");
        ASSERT_TRUE(runUntilShown("menu"));
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        frames(3);
        ASSERT_TRUE(game->suspended());
        // Turns the button's place in the game into window pixels: with a scale of 2 and a left
        // border of 10, x 240 would become 10 + 480 = 490.
        const Letterbox box = letterboxFor(defaultWindowWidth, defaultWindowHeight);
        const int x = box.x + static_cast<int>(240 * box.scale), y = box.y + static_cast<int>(284 * box.scale);
        if (focusFirst) windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        // Press, lift and focus are all queued before the one frame below, so the game meets them
        // together, in the order under test.
        mouseButton(SDL_MOUSEBUTTONDOWN, x, y);
        mouseButton(SDL_MOUSEBUTTONUP, x, y);
        if (!focusFirst) windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        frames(1);
        EXPECT_FALSE(game->suspended());
        EXPECT_EQ(game->director().current()->name(), "about") << "the about button was tapped";
        ASSERT_TRUE(runUntilShown("about"));
        game->input(InputEvent::of(Action::Back));
        ASSERT_TRUE(runUntilShown("menu"));
    }
}

TEST_F(Suspend, AMouseButtonHeldAcrossTheSuspensionActsOnNothingAfterwards) {
    ASSERT_TRUE(game->director().gotoScene(Route::Statistics));
    ASSERT_TRUE(runUntilShown("stats"));
    const size_t touches = count("touch");
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    // Pressed while away (the click that brings the window back), then moved over a button.
    game->input(InputEvent{TouchPhase::Began, 240, 40});
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(1);
    game->input(InputEvent{TouchPhase::Moved, 410, 250});
    game->input(InputEvent{TouchPhase::Ended, 410, 250});
    // Gives a change of scene wrongly started by the lift time to show before the name is checked.
    frames(30);
    EXPECT_EQ(game->director().current()->name(), "stats");
    // Three touch events were sent and two are expected in the trace, as many as came after the
    // window was back.
    EXPECT_EQ(count("touch"), touches + 2) << "delivered, and acting on nothing";
}

}  // namespace
}  // namespace drift::testing
