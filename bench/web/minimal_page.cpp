// The smallest SDL2 page that does what the game's page does each frame: on the browser's frame
// callback, at 30 frames a second, black and one copy of a picture of the letterboxed content's
// size into the canvas, then a present, through the same renderer the game's page takes. The
// yardstick bench/table.py holds the game's page against. Built by bench/web/build.sh.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace {

struct Page {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    int pictureW = 0, pictureH = 0;
    double due = 0;
};

void frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    const double now = emscripten_get_now();
    if (now < page.due) return;
    page.due = std::max(page.due + 1000.0 / 30, now - 1000.0 / 30);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(page.renderer, &w, &h);
    const float scale = std::min(w / 480.0f, h / 345.0f);
    const int cw = std::max(1, static_cast<int>(std::lround(480 * scale)));
    const int ch = std::max(1, static_cast<int>(std::lround(320 * scale)));
    if (!page.picture || cw != page.pictureW || ch != page.pictureH) {
        if (page.picture) SDL_DestroyTexture(page.picture);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 120, 60));
        page.picture = SDL_CreateTextureFromSurface(page.renderer, surface);
        SDL_FreeSurface(surface);
        page.pictureW = cw;
        page.pictureH = ch;
    }
    SDL_SetRenderDrawColor(page.renderer, 0, 0, 0, 255);
    SDL_RenderClear(page.renderer);
    const SDL_Rect place{(w - cw) / 2, std::max(0, (h - ch) / 2), cw, ch};
    SDL_RenderCopy(page.renderer, page.picture, nullptr, &place);
    SDL_RenderPresent(page.renderer);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    static Page page;
    page.window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 740,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    page.renderer = SDL_CreateRenderer(page.window, -1, 0);
    emscripten_set_main_loop_arg(frame, &page, 0, 1);
    return 0;
}
