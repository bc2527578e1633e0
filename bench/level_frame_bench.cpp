// The cost of one frame of the running level against the same bodies in a bare Box2D world, so
// the overhead of our layer (contact rules, deferred work, display sync, timers) reads as a ratio.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/game.h"
#include "level/level_loader.h"
#include "level/level_objects.h"
#include "bench/bench_level.h"

namespace drift {
namespace {

// The first two seconds of play: the block lands on its first platform and rides it down while
// the opening batch drifts in. (Any push at the start soon ends the attempt, which would leave the
// two worlds doing different work.)
constexpr int stretchFrames = 60;

std::string benchDataDir() {
    const auto dir = std::filesystem::temp_directory_path() / "driftblock-bench";
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

std::unique_ptr<Game> menuShown() {
    GameOptions options;
    options.rootDir = DRIFTBLOCK_SOURCE_DIR;
    options.dataDir = benchDataDir();
    options.headless = true;
    if (const char* trace = std::getenv("DRIFTBLOCK_BENCH_TRACE")) options.traceFile = trace;
    auto game = std::make_unique<Game>(options);
    if (!game->startUp()) return nullptr;
    return game;
}

std::unique_ptr<Game> levelShown() {
    auto game = menuShown();
    if (!game) return nullptr;
    game->director().gotoScene(Route::Level);
    while (game->director().changing()) game->frame();
    return game;
}

namespace {

void playStretch(Game& game) {
    for (int frame = 0; frame < stretchFrames; ++frame) game.frame();
}

// Checks once that the stretch is still play at its end, so the two worlds do the same work.
bool stretchStaysInLevel() {
    auto game = levelShown();
    if (!game) return false;
    playStretch(*game);
    return !game->director().changing() && game->director().current()->name() == "level1";
}

void BM_LevelFrame(benchmark::State& state) {
    if (!stretchStaysInLevel()) {
        state.SkipWithError("the scripted stretch no longer stays in the level");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto game = levelShown();
        if (!game) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.ResumeTiming();
        playStretch(*game);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * stretchFrames);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same bodies as the level builds, with the same shapes, materials and states.
struct BareWorld {
    b2World world{b2Vec2(0, 9.8f)};
    b2Body* block = nullptr;

    b2Body* add(b2BodyType type, float x, float y, float rotation, const b2Shape& shape, float density, float friction,
                float bounce, bool sensor, float gravityScale, bool awake, bool active) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x / 30, y / 30);
        def.angle = rotation * b2_pi / 180;
        def.gravityScale = gravityScale;
        def.awake = awake;
        def.enabled = active;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = density;
        fixture.friction = friction;
        fixture.restitution = bounce;
        fixture.isSensor = sensor;
        body->CreateFixture(&fixture);
        return body;
    }
    static b2PolygonShape box(float width, float height) {
        b2PolygonShape shape;
        shape.SetAsBox(width / 60, height / 60);
        return shape;
    }

    explicit BareWorld(const LevelData& level) {
        world.SetAllowSleeping(false);
        add(b2_dynamicBody, 240, -595, 0, box(480, 50), 200, 10, 0, true, 0.008f, false, false);
        const float panels[4][3] = {{0, 355, 180}, {480, 355, 0}, {0, -30, 180}, {480, -30, 0}};
        for (auto& p : panels) add(b2_staticBody, p[0], p[1], p[2], box(90, 380), 30, 0.1f, 0, false, 1, true, true);
        for (const LevelRecord& r : level.records) {
            const LevelKind& kind = *level.findKind(r.kind);
            b2PolygonShape polygon;
            b2CircleShape circle;
            const b2Shape* shape = &polygon;
            if (kind.shape == ShapeKind::Circle) {
                circle.m_radius = r.width / 60.0f;
                shape = &circle;
            } else if (kind.shape == ShapeKind::Polygon) {
                std::vector<b2Vec2> points;
                for (const Vec2& v : kind.vertices) points.emplace_back(v.x / 30, v.y / 30);
                polygon.Set(points.data(), static_cast<int32>(points.size()));
            } else {
                polygon = box(static_cast<float>(r.width), static_cast<float>(r.height));
            }
            add(b2_dynamicBody, static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.rotation),
                *shape, level.density(r), kind.friction, kind.bounce, kind.hazard || r.waiting,
                static_cast<float>(r.gravityScale), !r.waiting, !(r.waiting && kind.hazard));
        }
        const float walls[5][4] = {
            {360, 0, 100, 1}, {-40, 180, 100, 1}, {360, 0, 100, 1}, {-40, 180, 100, 1}, {-220, 180, 20, 1}};
        for (auto& w : walls) add(b2_staticBody, 240, w[0], w[1], box(390, w[2]), 30, 0.1f, 0, true, 1, true, true);
        block = add(b2_dynamicBody, 150, 70, 0, box(20, 20), 1, 10, 0, false, 3, true, true);
    }
};

void BM_BareBox2DFrame(benchmark::State& state) {
    const LevelData level = loadLevel(shippedLevelDir(DRIFTBLOCK_SOURCE_DIR));
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareWorld>(level);
        state.ResumeTiming();
        for (int frame = 0; frame < stretchFrames; ++frame) {
            bare->world.Step(1.0f / 30, 8, 3);
        }
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * stretchFrames);
}
BENCHMARK(BM_BareBox2DFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace drift
