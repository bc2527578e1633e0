// Drawing the level's display list with our renderer into a 960 x 640 window on the software
// renderer, against the bare cost of copying the same textures unscaled into a 480 x 320 target.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "bench/bench_level.h"
#include "platform/content_renderer.h"
#include "platform/window.h"

namespace drift {
namespace {

// Twice the 480 x 320 of the baseline's target in each direction, hence the scale of 2 passed to
// drawContent.
constexpr int windowWidth = 960, windowHeight = 640;

// A hidden window on SDL's dummy video driver, so no display is needed. When a step of the setup
// fails, renderer stays null, and that is what DrawSetup::ready() checks.
struct SoftwareWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SoftwareWindow() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, windowWidth, windowHeight, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    ~SoftwareWindow() {
        // The renderer draws into the window, so it goes first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// A level a second into play, so the display list is in motion as a player sees it.
std::unique_ptr<Game> levelInPlay() {
    auto game = levelShown();
    if (game)
        for (int i = 0; i < 30; ++i) game->frame();
    return game;
}

// The frame only points into the game, so the game must outlive it and keep the same current scene
// while it is in use.
FrameContent contentOf(Game& game) {
    FrameContent frame;
    frame.view = &game.director().current()->view();
    frame.ads = &game.context().ads;
    return frame;
}

// What both drawing benchmarks start from: the level in play, a software window and our renderer.
struct DrawSetup {
    // Members are destroyed in reverse order: the content renderer goes before the SDL renderer
    // and the game it was built from.
    std::unique_ptr<Game> game = levelInPlay();
    SoftwareWindow sw;
    std::unique_ptr<ContentRenderer> renderer;

    // Must return true before the renderer is used; otherwise the benchmark is marked as skipped
    // and has to return.
    bool ready(benchmark::State& state) {
        if (!game || !sw.renderer) {
            state.SkipWithError("no game or no software renderer");
            return false;
        }
        renderer = std::make_unique<ContentRenderer>(sw.renderer, game->assetDir(), game->fonts());
        return true;
    }
};

// The game does not advance inside the loop, so every iteration draws the same display list and
// only drawing is timed.
void BM_DrawLevelFrame(benchmark::State& state) {
    DrawSetup setup;
    if (!setup.ready(state)) return;
    SoftwareWindow& sw = setup.sw;
    ContentRenderer& renderer = *setup.renderer;
    Game* game = setup.game.get();
    SDL_Texture* content =
        SDL_CreateTexture(sw.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, windowWidth, windowHeight);
    const FrameContent frame = contentOf(*game);
    for (auto _ : state) {
        // Two passes: the content goes into a texture first, then that texture goes into the
        // window.
        SDL_SetRenderTarget(sw.renderer, content);
        renderer.drawContent(frame, 2.0f);
        SDL_SetRenderTarget(sw.renderer, nullptr);
        renderer.drawLetterboxed(content, frame, windowWidth, windowHeight);
        SDL_RenderPresent(sw.renderer);
    }
    // Has to happen before setup is destroyed, because destroying an SDL renderer also frees its
    // textures.
    SDL_DestroyTexture(content);
}
BENCHMARK(BM_DrawLevelFrame)->Unit(benchmark::kMillisecond);

void BM_DrawBaseline(benchmark::State& state) {
    DrawSetup setup;
    if (!setup.ready(state)) return;
    SoftwareWindow& sw = setup.sw;
    ContentRenderer& renderer = *setup.renderer;
    Game* game = setup.game.get();
    SDL_Texture* target = SDL_CreateTexture(sw.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 480, 320);
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect where;
    };
    std::vector<Copy> copies;
    // Runs before the timed loop, so looking up textures and sizes is not measured. Only visible
    // images that have not been removed are kept, in display list order.
    for (const auto& object : game->director().current()->view().objects()) {
        if (!object->visible || object->removed || object->kind != ObjectKind::Image) continue;
        SDL_Texture* texture = renderer.image(object->imageFile);
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        // Takes the object's position as the image's centre: a 64 x 32 image at (100, 50) gets its
        // top left corner at (68, 34).
        copies.push_back(
            {texture, SDL_Rect{static_cast<int>(object->x) - w / 2, static_cast<int>(object->y) - h / 2, w, h}});
    }
    for (auto _ : state) {
        SDL_SetRenderTarget(sw.renderer, target);
        SDL_SetRenderDrawColor(sw.renderer, 0, 0, 0, 255);
        SDL_RenderClear(sw.renderer);
        // The target rectangle has the texture's own size, so nothing is scaled.
        for (const Copy& copy : copies) SDL_RenderCopy(sw.renderer, copy.texture, nullptr, &copy.where);
        SDL_SetRenderTarget(sw.renderer, nullptr);
        SDL_RenderPresent(sw.renderer);
    }
    SDL_DestroyTexture(target);
}
BENCHMARK(BM_DrawBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drift
