#pragma once
// A real SDL window on SDL's dummy video driver (no display needed), with the game's bold font, for
// tests that push events into it or watch what it draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/window.h"
#include "runtime/letterbox.h"

namespace drift::testing {

class DummyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No display needed, even when the environment names no driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        const std::optional<std::string> fontPath = Fonts::findBoldFont();
        ASSERT_TRUE(fontPath.has_value());
        const Status opened = fonts.open(*fontPath);
        ASSERT_TRUE(opened) << opened.error();
        Result<std::unique_ptr<GameWindow>> made =
            GameWindow::open("driftblock test", DRIFTBLOCK_SOURCE_DIR "/assets", fonts, letterboxedWindow());
        ASSERT_TRUE(made) << made.error();
        window = std::move(*made);
        // Drop what the window's own start-up queued (shown, focus, ...).
        std::vector<InputEvent> ignored;
        window->poll(ignored);
    }

    Fonts fonts;
    std::unique_ptr<GameWindow> window;
};

}  // namespace drift::testing
