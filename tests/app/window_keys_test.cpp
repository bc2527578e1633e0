// Keys in a real window on SDL's dummy video driver, from the SDL event to what the game does with
// it: the play keys touch their side panel where a thumb would, F11 and Alt+Enter switch the
// game's window to fullscreen and back on any screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// Each test starts a game of its own, feeds it SDL events and judges it by the trace file and the
// window's flags, so nothing has to be drawn or heard.
class KeysInAWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the driver hints when its video and audio subsystems start, so both must be
        // set before the game starts up.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        tracePath = freshDir("trace") + "/trace.jsonl";
        GameOptions options;
        options.rootDir = DRIFTBLOCK_SOURCE_DIR;
        options.dataDir = freshDir("data");
        options.traceFile = tracePath;
        game = std::make_unique<Game>(options);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a game that did not start.
        const Status started = game->startUp();
        ASSERT_TRUE(started) << started.error();
        game->frame();
    }

    // Only queues the event; the game sees it at its next frame. The scancode is filled in but the
    // key symbol stays 0, so the game has to recognise these keys by scancode.
    static void key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        // Zeroing also leaves key.repeat at 0, so the press counts as a fresh one and not as
        // auto-repeat.
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Down and up go into separate frames, so the game holds the key for one frame and handles the
    // press before the release.
    void press(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        key(SDL_KEYDOWN, code, mod);
        game->frame();
        key(SDL_KEYUP, code, mod);
        game->frame();
    }
    bool runUntilShown(const std::string& scene) {
        for (int i = 0; i < 200; ++i) {
            // The name alone is not enough, because a scene change can still be running under the
            // new name. The 200 frames bound the wait.
            if (game->director().current()->name() == scene && !game->director().changing()) return true;
            game->frame();
        }
        return false;
    }
    std::vector<nlohmann::json> touches() {
        // Events may still be buffered, so they are written out before the file is read. The
        // result covers the whole run, which is why tests compare with an earlier count.
        game->context().trace.flush();
        std::vector<nlohmann::json> found;
        for (auto& e : readTrace(tracePath))
            if (e["ev"] == "touch") found.push_back(e);
        return found;
    }
    // The game's one window (every other window of this test program is closed by now).
    static SDL_Window* gameWindow() {
        // SDL numbers windows upwards as they are created, so the game's window in a later test
        // has an id above 1.
        for (Uint32 id = 1; id < 1000; ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
        return nullptr;
    }
    static bool fullscreen() {
        SDL_Window* window = gameWindow();
        // The desktop fullscreen flag is made of several bits, one shared with plain fullscreen,
        // so the masked value is compared with the whole flag.
        return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    std::string tracePath;
    std::unique_ptr<Game> game;
};

struct PanelKey {
    const char* name;
    SDL_Scancode key;
    float x, y;
    const char* panel;
};

class PanelKeysInAWindow : public KeysInAWindow, public ::testing::WithParamInterface<PanelKey> {};

TEST_P(PanelKeysInAWindow, TouchTheirPanelInTheLevel) {
    const PanelKey& p = GetParam();
    ASSERT_TRUE(game->director().gotoScene(Route::Level));
    ASSERT_TRUE(runUntilShown("level1"));
    const size_t before = touches().size();
    press(p.key);
    const std::vector<nlohmann::json> after = touches();
    // Fatal because the checks below index the two new entries: with no earlier touches they are 0
    // and 1.
    ASSERT_EQ(after.size(), before + 2) << "one touch down and up";
    EXPECT_EQ(after[before]["phase"], "began");
    EXPECT_EQ(after[before]["x"], p.x);
    EXPECT_EQ(after[before]["y"], p.y);
    EXPECT_EQ(after[before]["target"], p.panel);
    EXPECT_EQ(after[before + 1]["phase"], "ended");
}

INSTANTIATE_TEST_SUITE_P(Keys, PanelKeysInAWindow,
                         ::testing::Values(PanelKey{"Q", SDL_SCANCODE_Q, 22, 240, "background"},
                                           PanelKey{"E", SDL_SCANCODE_E, 458, 240, "background2"},
                                           PanelKey{"A", SDL_SCANCODE_A, 22, 80, "background3"},
                                           PanelKey{"D", SDL_SCANCODE_D, 458, 80, "background4"},
                                           PanelKey{"Left", SDL_SCANCODE_LEFT, 22, 80, "background3"},
                                           PanelKey{"Right", SDL_SCANCODE_RIGHT, 458, 80, "background4"}),
                         [](const ::testing::TestParamInfo<PanelKey>& info) { return info.param.name; });

TEST_F(KeysInAWindow, PanelKeysTouchNothingOnTheMenu) {
    const size_t before = touches().size();
    for (SDL_Scancode code : {SDL_SCANCODE_Q, SDL_SCANCODE_E, SDL_SCANCODE_A, SDL_SCANCODE_D}) press(code);
    EXPECT_EQ(touches().size(), before);
    EXPECT_EQ(game->director().current()->name(), "menu");
}

TEST_F(KeysInAWindow, F11AndAltEnterSwitchFullscreenOnTheMenuAndInTheLevel) {
    // Without a window fullscreen() returns false, and the next check would pass for the wrong
    // reason.
    ASSERT_NE(gameWindow(), nullptr);
    ASSERT_FALSE(fullscreen());
    press(SDL_SCANCODE_F11);
    EXPECT_TRUE(fullscreen()) << "on the menu";
    // Leaves by the other shortcut than it entered, which shows that both switch the same state.
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_FALSE(fullscreen());
    ASSERT_TRUE(game->director().gotoScene(Route::Level));
    ASSERT_TRUE(runUntilShown("level1"));
    const size_t before = touches().size();
    press(SDL_SCANCODE_F11);
    EXPECT_TRUE(fullscreen()) << "in the level";
    press(SDL_SCANCODE_F11);
    EXPECT_FALSE(fullscreen());
    EXPECT_EQ(touches().size(), before) << "touching no panel";
    press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(fullscreen()) << "Enter alone does nothing";
}

}  // namespace
}  // namespace drift::testing
