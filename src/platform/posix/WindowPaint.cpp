// The invalid area of each window, and the pixels it shows. The window
// surface is SDL's copy of what the screen shows (the offscreen driver keeps
// nothing else), so presenting writes it and reading back reads it.
#include <algorithm>
#include <utility>

#include "platform/Window.h"
#include "platform/posix/WindowState.h"

namespace platform {
namespace {

constexpr uint32_t kOpaque = 0xFF000000;

bool IsEmpty(const WindowRect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

WindowRect Intersect(const WindowRect& a, const WindowRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

WindowRect Union(const WindowRect& a, const WindowRect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

WindowRect SurfaceRect(const SDL_Surface* surface) {
    return {0, 0, surface->w, surface->h};
}

}  // namespace

namespace sdl {

void InvalidateAll(WindowHandle window) {
    InvalidateWindow(window, nullptr);
}

// Win32 paints only visible windows; showing one invalidates all of it anyway.
bool NextPaintMessage(QueuedMessage& message) {
    for (auto& [handle, record] : AllWindowRecords()) {
        if (!record.shown || IsEmpty(record.invalid)) continue;
        message = {handle, wm::kPaint, 0, 0};
        return true;
    }
    return false;
}

}  // namespace sdl

void InvalidateWindow(WindowHandle window, const WindowRect* rect) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return;
    WindowRect client{0, 0, record->width, record->height};
    WindowRect added = rect ? Intersect(*rect, client) : client;
    if (!IsEmpty(added)) record->invalid = Union(record->invalid, added);
}

WindowRect TakeUpdateRect(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return {};
    return std::exchange(record->invalid, WindowRect{});
}

void PresentPixels(WindowHandle window, const uint32_t* pixels, int width, int height,
                   const WindowRect& area) {
    SDL_Window* sdlWindow = sdl::SdlWindowOf(window);
    SDL_Surface* surface = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
    if (!surface || !pixels) return;
    WindowRect copy = Intersect(Intersect(area, {0, 0, width, height}), SurfaceRect(surface));
    if (IsEmpty(copy)) return;
    // The window is opaque: alpha becomes 255 on the way, and the layout in
    // memory (B, G, R, A) is SDL's ARGB8888 on little-endian machines. A
    // surface of that layout, or of the same without alpha (what displays
    // usually have), takes the rows as they are.
    SDL_LockSurface(surface);
    auto* target = static_cast<uint8_t*>(surface->pixels) + copy.top * surface->pitch +
                   copy.left * surface->format->BytesPerPixel;
    const uint32_t format = surface->format->format;
    const bool sameLayout = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    std::vector<uint32_t> opaque;
    if (!sameLayout) opaque.resize(static_cast<size_t>(copy.Width()) * copy.Height());
    for (int y = 0; y < copy.Height(); ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(copy.top + y) * width + copy.left;
        uint32_t* out = sameLayout ? reinterpret_cast<uint32_t*>(target + y * surface->pitch)
                                   : opaque.data() + static_cast<size_t>(y) * copy.Width();
        std::transform(row, row + copy.Width(), out,
                       [](uint32_t pixel) { return pixel | kOpaque; });
    }
    if (!sameLayout) {
        SDL_ConvertPixels(copy.Width(), copy.Height(), SDL_PIXELFORMAT_ARGB8888, opaque.data(),
                          copy.Width() * 4, format, target, surface->pitch);
    }
    SDL_UnlockSurface(surface);
    SDL_Rect updated{copy.left, copy.top, copy.Width(), copy.Height()};
    SDL_UpdateWindowSurfaceRects(sdlWindow, &updated, 1);
}

std::vector<uint32_t> ReadPresentedPixels(WindowHandle window, int& width, int& height) {
    WindowRect client = GetClientRectangle(window);
    width = client.Width();
    height = client.Height();
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kOpaque);
    SDL_Window* sdlWindow = sdl::SdlWindowOf(window);
    SDL_Surface* surface = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
    if (!surface) return pixels;
    WindowRect shown = Intersect(client, SurfaceRect(surface));
    if (IsEmpty(shown)) return pixels;
    SDL_LockSurface(surface);
    SDL_ConvertPixels(shown.Width(), shown.Height(), surface->format->format, surface->pixels,
                      surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    SDL_UnlockSurface(surface);
    for (uint32_t& pixel : pixels) pixel |= kOpaque;
    return pixels;
}

}  // namespace platform
