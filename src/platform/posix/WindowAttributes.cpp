// What a window keeps about itself, and the Win32 features SDL has no
// counterpart for.
#include "platform/Text.h"
#include "platform/Window.h"
#include "platform/posix/WindowState.h"

namespace platform {

void EnableNativeWindow(WindowHandle window, bool enable) {
    if (sdl::WindowRecord* record = sdl::FindWindowRecord(window)) record->enabled = enable;
}

bool IsWindowEnabledForInput(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    return record && record->enabled;
}

WindowHandle GetWindowOwner(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    return record ? record->owner : 0;
}

void SetWindowTitle(WindowHandle window, const std::wstring& title) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return;
    record->title = title;
    SDL_SetWindowTitle(record->sdl, ToUtf8(title).c_str());
}

std::wstring GetWindowTitle(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    return record ? record->title : std::wstring();
}

// SDL shapes only windows made as shaped windows from the start, and the
// toolkit paints the corners itself: ordinary windows stay rectangles.
void SetRoundRegion(WindowHandle, int, int, int, int) {}

// Icons are Windows resources; the desktop file gives the icon here.
void SetWindowIconResource(WindowHandle, unsigned) {}

// SDL has no windows that let the mouse through: no shadow.
WindowHandle CreateLayeredPopup(WindowHandle) {
    return 0;
}

bool UpdateLayeredPopup(WindowHandle, int, int, const uint32_t*, int, int) {
    return false;
}

}  // namespace platform
