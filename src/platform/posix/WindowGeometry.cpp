// Position and size. A borderless window's client area is the whole window,
// so screen and client coordinates differ by the window's position alone.
#include <algorithm>

#include "platform/Window.h"
#include "platform/posix/WindowState.h"

namespace platform {

// The right and bottom edges are the position plus the size, so they are exclusive: a window at x
// 10 with width 100 gives left 10 and right 110. An unknown handle gives an all-zero rectangle.
WindowRect GetWindowRectangle(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return {};
    return {record->x, record->y, record->x + record->width, record->y + record->height};
}

// Client coordinates start at the window's own corner, so only the stored size is needed.
WindowRect GetClientRectangle(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return {};
    return {0, 0, record->width, record->height};
}

// The record changes before SDL is told and before kMove is sent, so a handler that asks for the
// rectangle already sees the new place. Moving to the current position sends nothing.
void MoveNativeWindow(WindowHandle window, int x, int y) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record || (record->x == x && record->y == y)) return;
    record->x = x;
    record->y = y;
    SDL_SetWindowPosition(record->sdl, x, y);
    SendWindowMessage(window, wm::kMove, 0, MakePoint(x, y));
}

// A negative size is stored as 0, but SDL is always given at least 1 by 1: a width of -5 stores 0
// and asks SDL for 1. An unchanged size sends no kSize and invalidates nothing.
void ResizeNativeWindow(WindowHandle window, int width, int height) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!record || (record->width == width && record->height == height)) return;
    record->width = width;
    record->height = height;
    SDL_SetWindowSize(record->sdl, std::max(width, 1), std::max(height, 1));
    SendWindowMessage(window, wm::kSize, sdl::SizeKind(*record), sdl::SizePoint(*record));
    sdl::InvalidateAll(window);
}

// A negative display index from SDL falls back to display 0. This starts video if it has not run
// yet, and gives an empty rectangle if video or the query fails.
WindowRect GetWorkArea(WindowHandle window) {
    if (!sdl::StartVideo()) return {};
    SDL_Window* sdlWindow = sdl::SdlWindowOf(window);
    int display = sdlWindow ? std::max(SDL_GetWindowDisplayIndex(sdlWindow), 0) : 0;
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0) return {};
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

// A window at (100, 50) turns the screen point (130, 70) into (30, 20). An unknown window leaves
// the point as it is.
void ScreenToClient(WindowHandle window, int& x, int& y) {
    if (sdl::WindowRecord* record = sdl::FindWindowRecord(window)) {
        x -= record->x;
        y -= record->y;
    }
}

void ClientToScreen(WindowHandle window, int& x, int& y) {
    if (sdl::WindowRecord* record = sdl::FindWindowRecord(window)) {
        x += record->x;
        y += record->y;
    }
}

}  // namespace platform
