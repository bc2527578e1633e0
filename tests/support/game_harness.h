#pragma once
// A headless game in the test process: a fresh documents directory, a trace file, and helpers
// to touch the screen and run frames on the virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "scene/routes.h"
#include "tests/support/program_runner.h"
#include "tests/support/test_files.h"

namespace drift::testing {

/// The route whose scene the trace names so; a test that names no route fails.
inline Route routeNamed(const std::string& name) {
    for (const RouteEntry& entry : routeTable)
        if (name == entry.name) return entry.route;
    ADD_FAILURE() << "no route is named " << name;
    return Route::Menu;
}

class GameHarness {
public:
    /// Starts a headless game on dataDir (a fresh one when empty) playing the level of levelDir
    /// (the shipped one when empty) and shows the menu.
    explicit GameHarness(const std::string& dataDir = "", const std::string& levelDir = "") {
        dataDir_ = dataDir.empty() ? freshDir("data") : dataDir;
        tracePath_ = freshDir("trace") + "/trace.jsonl";
        GameOptions options;
        options.rootDir = DRIFTBLOCK_SOURCE_DIR;
        options.levelDir = levelDir;
        options.dataDir = dataDir_;
        options.headless = true;
        options.traceFile = tracePath_;
        game_ = std::make_unique<Game>(options);
        const Status started = game_->startUp();
        started_ = started.ok();
        EXPECT_TRUE(started_) << started.error();
    }

    Game& game() { return *game_; }
    const std::string& dataDir() const { return dataDir_; }
    bool started() const { return started_; }

    void frames(int count) {
        for (int i = 0; i < count; ++i) game_->frame();
    }
    /// Runs frames until the named scene is current and fully shown; false when it does not happen
    /// within maxMs of virtual time.
    bool runUntilScene(const std::string& scene, int64_t maxMs = 5000) {
        const int64_t end = game_->nowMs() + maxMs;
        while (game_->nowMs() <= end) {
            Scene* current = game_->director().current();
            if (current && current->name() == scene && !game_->director().changing()) return true;
            game_->frame();
        }
        return false;
    }
    std::string currentScene() {
        Scene* current = game_->director().current();
        return current ? current->name() : "";
    }
    void down(float x, float y) { game_->touch(TouchPhase::Began, x, y); }
    void move(float x, float y) { game_->touch(TouchPhase::Moved, x, y); }
    void up(float x, float y) { game_->touch(TouchPhase::Ended, x, y); }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }

    /// The file's content in the documents directory, or nothing when it is missing.
    std::optional<std::string> file(const std::string& name) const {
        std::ifstream in(dataDir_ + "/" + name, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream out(dataDir_ + "/" + name, std::ios::binary);
        out << text;
    }

    /// Every trace event so far.
    std::vector<nlohmann::json> trace() {
        game_->context().trace.flush();
        return readTrace(tracePath_);
    }
    /// The trace events with this "ev".
    std::vector<nlohmann::json> trace(const std::string& ev) {
        std::vector<nlohmann::json> picked;
        for (auto& e : trace())
            if (e["ev"] == ev) picked.push_back(e);
        return picked;
    }
    /// The display object of the current scene by name, or null.
    DisplayObject* object(const std::string& name) {
        Scene* current = game_->director().current();
        return current ? current->view().find(name) : nullptr;
    }

private:
    std::string dataDir_, tracePath_;
    std::unique_ptr<Game> game_;
    bool started_ = false;
};

}  // namespace drift::testing
