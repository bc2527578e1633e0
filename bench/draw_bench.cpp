// Drawing a frame of play the way the game's window draws it, against the least a frame of that
// window can cost. Both draw into a 960 x 740 window (the game's first size) on SDL's software
// renderer, whose picture goes to the window system without GL, and both show a new picture at
// every frame:
//   BM_DrawLevelFrame  the committed normal replay in play, one game frame run (not timed) and
//                      then built and presented through the game's own window, so every frame
//                      moves;
//   BM_DrawBaseline    one copy of a picture of the letterboxed content's size, in the window's
//                      own pixel format, into the content's place, black bands and a present.
// The window system is SDL's dummy video driver, so the copy of the window's pixels to a screen is
// left out of both; bench/table.py measures that part in a real window.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "app/input_script.h"
#include "bench/bench_level.h"
#include "platform/window.h"
#include "runtime/frame_builder.h"
#include "runtime/letterbox.h"

namespace drift {
namespace {

constexpr int windowWidth = defaultWindowWidth, windowHeight = defaultWindowHeight;

// The game's renderer choice on a machine without a graphics device, in a window nobody sees.
void useDummyVideo() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// A headless game playing the committed normal replay, a second into the level.
struct ReplayInPlay {
    std::unique_ptr<Game> game;

    bool start() {
        game.reset();  // the data directory belongs to one game at a time
        game = menuShown();
        if (!game) return false;
        game->script(readInputScript(std::string(DRIFTBLOCK_SOURCE_DIR) + "/tests/replays/normal.input"));
        for (int i = 0; i < 400 && !inLevel(); ++i) game->frame();
        for (int i = 0; i < 30; ++i) game->frame();
        return inLevel();
    }
    bool inLevel() { return !game->director().changing() && game->director().current()->name() == "level1"; }
    // What the window is given for the frame, built as the game builds it.
    void build(FrameContent& frame) { buildFrame(frame, &game->director().current()->view(), 0, &game->context().ads); }
};

void BM_DrawLevelFrame(benchmark::State& state) {
    useDummyVideo();
    ReplayInPlay play;
    if (!play.start()) {
        state.SkipWithError("the replay did not reach the level");
        return;
    }
    Result<std::unique_ptr<GameWindow>> opened =
        GameWindow::open("bench", play.game->assetDir(), play.game->fonts(), letterboxedWindow());
    if (!opened) {
        state.SkipWithError(opened.error().c_str());
        return;
    }
    std::unique_ptr<GameWindow> window = std::move(*opened);
    int64_t shown = 0;
    FrameContent frame;
    for (auto _ : state) {
        state.PauseTiming();
        play.game->frame();
        // Past the end of the stretch, or once the attempt ended, the replay starts again.
        if (!play.inLevel() && !play.start()) {
            state.SkipWithError("the replay did not reach the level again");
            break;
        }
        state.ResumeTiming();
        // Building the frame is part of drawing it.
        play.build(frame);
        shown += window->present(frame) ? 1 : 0;
    }
    state.counters["shown"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

struct PlainWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    PlainWindow() {
        useDummyVideo();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, windowWidth, windowHeight, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    ~PlainWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Two pictures of the content's size in the window's format, shown in turn, so each frame is new.
void BM_DrawBaseline(benchmark::State& state) {
    PlainWindow plain;
    if (!plain.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    const Letterbox box = letterboxFor(windowWidth, windowHeight);
    std::array<SDL_Texture*, 2> pictures{};
    const Uint32 format = SDL_GetWindowPixelFormat(plain.window);
    for (size_t i = 0; i < pictures.size(); ++i) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, box.width, box.height, 32, format);
        if (!surface) break;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, static_cast<Uint8>(100 * i), 60));
        pictures[i] = SDL_CreateTextureFromSurface(plain.renderer, surface);
        SDL_FreeSurface(surface);
        if (pictures[i]) SDL_SetTextureBlendMode(pictures[i], SDL_BLENDMODE_NONE);
    }
    if (!pictures[0] || !pictures[1]) {
        state.SkipWithError("cannot make the pictures");
        return;
    }
    const SDL_Rect place{box.x, box.y, box.width, box.height};
    const SDL_Rect bands[] = {{0, 0, windowWidth, box.y},
                              {0, box.y + box.height, windowWidth, windowHeight - box.y - box.height},
                              {0, box.y, box.x, box.height},
                              {box.x + box.width, box.y, windowWidth - box.x - box.width, box.height}};
    size_t frame = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(plain.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(plain.renderer, 0, 0, 0, 255);
        for (const SDL_Rect& band : bands)
            if (band.w > 0 && band.h > 0) SDL_RenderFillRect(plain.renderer, &band);
        SDL_RenderCopy(plain.renderer, pictures[frame++ % 2], nullptr, &place);
        SDL_RenderPresent(plain.renderer);
    }
    for (SDL_Texture* picture : pictures) SDL_DestroyTexture(picture);
}
BENCHMARK(BM_DrawBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drift
