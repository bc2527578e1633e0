// The smallest SDL2 program that does what the game's window does: the same window, the same
// renderer (SDL's software renderer, its picture sent to the window system without GL, as the
// game takes it) and 30 frames a second. The yardstick the window benchmarks hold the game
// against. Each frame, by --mode:
//   copy   (default) black bands and one copy of a picture of the letterboxed content's size, in
//          the window's own pixel format, into the content's place: the least a frame of play
//          can cost;
//   clear  a clear of the whole window and a present: the least a screen redrawn every frame costs;
//   still  the first frame only, then the window is only kept open, as a screen that never changes.
// --width W --height H sets the window's size (default 960 x 740, the game's), --fullscreen opens
// it in desktop fullscreen, --until MS quits after that long.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The game's letterbox: 480 x 320 content with a band 25 units high kept free below it.
SDL_Rect contentPlace(int width, int height) {
    const float scale = std::min(width / 480.0f, height / 345.0f);
    const int w = std::max(1, static_cast<int>(std::lround(480 * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(320 * scale)));
    const int band = static_cast<int>(std::lround(25 * scale));
    return SDL_Rect{(width - w) / 2, std::max(std::min((height - h) / 2, height - h - band), 0), w, h};
}

// A picture of w x h pixels in the given format, a colour gradient so that no row repeats.
SDL_Texture* makePicture(SDL_Renderer* renderer, Uint32 format, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!surface) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>(x), static_cast<Uint8>(y), 90, 255);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    enum class Mode { Copy, Clear, Still } mode = Mode::Copy;
    long long untilMs = -1;
    int width = 960, height = 740;
    bool fullscreen = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--still") == 0) mode = Mode::Still;
        else if (std::strcmp(arg, "--mode") == 0 && hasValue) {
            const char* name = argv[++i];
            mode = std::strcmp(name, "clear") == 0   ? Mode::Clear
                   : std::strcmp(name, "still") == 0 ? Mode::Still
                                                     : Mode::Copy;
        } else if (std::strcmp(arg, "--until") == 0 && hasValue) untilMs = std::atoll(argv[++i]);
        else if (std::strcmp(arg, "--width") == 0 && hasValue) width = std::atoi(argv[++i]);
        else if (std::strcmp(arg, "--height") == 0 && hasValue) height = std::atoi(argv[++i]);
        else if (std::strcmp(arg, "--fullscreen") == 0) fullscreen = true;
    }
    // As the game: no GL context for the software renderer's picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_Texture* picture = nullptr;
    SDL_Rect place{0, 0, 0, 0};
    timespec due;
    clock_gettime(CLOCK_MONOTONIC, &due);
    const timespec start = due;
    bool open = true;
    for (long long frame = 0; open; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) open = false;
        if (frame == 0 || mode != Mode::Still) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            if (mode == Mode::Copy) {
                const SDL_Rect now = contentPlace(w, h);
                if (!picture || now.w != place.w || now.h != place.h) {
                    if (picture) SDL_DestroyTexture(picture);
                    picture = makePicture(renderer, SDL_GetWindowPixelFormat(window), now.w, now.h);
                }
                place = now;
                const SDL_Rect bands[] = {{0, 0, w, place.y},
                                          {0, place.y + place.h, w, h - place.y - place.h},
                                          {0, place.y, place.x, place.h},
                                          {place.x + place.w, place.y, w - place.x - place.w, place.h}};
                for (const SDL_Rect& band : bands)
                    if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer, &band);
                if (picture) SDL_RenderCopy(renderer, picture, nullptr, &place);
            } else {
                SDL_RenderClear(renderer);
            }
            SDL_RenderPresent(renderer);
        }
        due.tv_nsec += 1000000000L / 30;
        if (due.tv_nsec >= 1000000000L) {
            due.tv_nsec -= 1000000000L;
            ++due.tv_sec;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) != 0) {
        }
        const long long elapsedMs = (due.tv_sec - start.tv_sec) * 1000LL + (due.tv_nsec - start.tv_nsec) / 1000000LL;
        if (untilMs >= 0 && elapsedMs >= untilMs) open = false;
    }
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
