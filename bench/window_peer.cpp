// The peer of the window benchmark: the least a program can do to put a frame
// on the screen with SDL, as ours does (a borderless 600 by 400 window whose
// surface is filled and presented once).
#include <SDL2/SDL.h>

#include <cstdio>

int main(int, char**) {
    // The window's own surface, without a renderer behind it, as ours.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          600, 400, SDL_WINDOW_BORDERLESS);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xF4, 0xF7, 0xFB));
    SDL_UpdateWindowSurface(window);
    std::puts("first-frame");
    std::fflush(stdout);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
