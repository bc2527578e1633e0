// The app id a window gives a Wayland compositor: the desktop entry's id, unless the environment
// already names one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/fonts.h"
#include "platform/window.h"
#include "runtime/letterbox.h"

namespace drift {
namespace {

constexpr const char* appIdVariable = "SDL_VIDEO_WAYLAND_WMCLASS";

// Works on the environment of the whole test process, so the value found before each test is kept
// and put back after it.
class WindowAppId : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        const std::optional<std::string> fontPath = Fonts::findBoldFont();
        ASSERT_TRUE(fontPath.has_value());
        ASSERT_TRUE(fonts_.open(*fontPath));
        // Copied into a string, since later `setenv` or `unsetenv` calls may invalidate the
        // pointer `getenv` returns. An empty `before_` means the variable was not set.
        if (const char* before = std::getenv(appIdVariable)) before_ = before;
    }
    void TearDown() override {
        if (before_) setenv(appIdVariable, before_->c_str(), 1);
        else unsetenv(appIdVariable);
    }

    // The app id in force after a window opened with `appId`.
    std::optional<std::string> openWith(const std::string& appId) {
        WindowOptions options = letterboxedWindow();
        options.appId = appId;
        Result<std::unique_ptr<GameWindow>> window =
            GameWindow::open("driftblock test", DRIFTBLOCK_SOURCE_DIR "/assets", fonts_, options);
        // An expectation and not an assertion, because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(window) << window.error();
        const char* id = std::getenv(appIdVariable);
        return id ? std::optional<std::string>(id) : std::nullopt;
    }

    Fonts fonts_;
    std::optional<std::string> before_;
};

TEST_F(WindowAppId, IsTheDesktopEntrysIdUnlessTheEnvironmentNamesOne) {
    // Cleared first, so that a value from the surrounding session does not decide the result.
    unsetenv(appIdVariable);
    EXPECT_EQ(openWith("org.example.game"), "org.example.game");
    // Replaces whatever the first window left in the variable. The later `unsetenv` is needed
    // likewise, or the last check would read this value again.
    setenv(appIdVariable, "chosen.by.the.user", 1);
    EXPECT_EQ(openWith("org.example.game"), "chosen.by.the.user");
    unsetenv(appIdVariable);
    EXPECT_EQ(openWith(""), std::nullopt) << "no id given, none set";
}

}  // namespace
}  // namespace drift
