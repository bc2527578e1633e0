// The smallest SDL2 program that does what the game's window does: the same window, renderer and
// 30 frames a second, each frame a clear, one moving rectangle and a present. With --still it
// presents its first frame and then only keeps the window open, as a screen that never changes
// would. The yardstick the window benchmarks hold the game against.
#include <SDL.h>
#include <time.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    bool still = false;
    long long untilMs = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--still") == 0) still = true;
        else if (std::strcmp(argv[i], "--until") == 0 && i + 1 < argc) untilMs = std::atoll(argv[++i]);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 740, SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    timespec due;
    clock_gettime(CLOCK_MONOTONIC, &due);
    const timespec start = due;
    bool open = true;
    for (long long frame = 0; open; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) open = false;
        if (frame == 0 || !still) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderDrawColor(renderer, 40, 200, 60, 255);
            const SDL_Rect block{static_cast<int>(frame % 900), 300, 60, 60};
            SDL_RenderFillRect(renderer, &block);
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
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
