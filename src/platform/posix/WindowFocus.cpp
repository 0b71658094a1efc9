// Activation, keyboard focus, mouse capture and the cursor. With no window
// manager (the offscreen driver) nobody else decides which window is active,
// so the backend tracks it itself; on X11 SDL's focus events update the same
// state.
#include <array>

#include "platform/Window.h"
#include "platform/posix/WindowState.h"

namespace platform {
namespace {

struct InputState {
    WindowHandle focused = 0;
    WindowHandle captured = 0;
    std::array<SDL_Cursor*, 3> cursors{};
};

InputState& Input() {
    static InputState state;
    return state;
}

bool CanTakeFocus(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    return record && record->shown && record->enabled && !record->destroying;
}

SDL_SystemCursor SystemCursorOf(Cursor cursor) {
    switch (cursor) {
        case Cursor::Hand:
            return SDL_SYSTEM_CURSOR_HAND;
        case Cursor::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
    }
}

}  // namespace

namespace sdl {

// Win32's order: the old window is deactivated, the new one activated, then
// focus leaves the old one and reaches the new one.
void MoveFocus(WindowHandle window) {
    InputState& input = Input();
    WindowHandle previous = input.focused;
    if (window == previous) return;
    input.focused = window;
    SendWindowMessage(previous, wm::kActivate, 0, static_cast<intptr_t>(window));
    SendWindowMessage(window, wm::kActivate, 1, static_cast<intptr_t>(previous));
    SendWindowMessage(previous, wm::kKillFocus, window, 0);
    SendWindowMessage(window, wm::kSetFocus, previous, 0);
}

void PassFocusOn(WindowHandle window) {
    if (Input().focused != window) return;
    WindowHandle owner = GetWindowOwner(window);
    MoveFocus(CanTakeFocus(owner) ? owner : 0);
}

void ForgetInputOf(WindowHandle window) {
    PassFocusOn(window);
    if (Input().captured == window) ReleaseMouse();
}

WindowHandle CapturingWindow() {
    return Input().captured;
}

}  // namespace sdl

void FocusWindow(WindowHandle window) {
    if (!CanTakeFocus(window)) return;
    SDL_RaiseWindow(sdl::SdlWindowOf(window));
    sdl::MoveFocus(window);
}

WindowHandle GetFocusedWindow() {
    return Input().focused;
}

WindowHandle GetActiveNativeWindow() {
    return Input().focused;
}

void CaptureMouse(WindowHandle window) {
    InputState& input = Input();
    if (!IsWindowAlive(window) || input.captured == window) return;
    WindowHandle previous = input.captured;
    input.captured = window;
    SDL_CaptureMouse(SDL_TRUE);
    SendWindowMessage(previous, wm::kCaptureChanged, 0, static_cast<intptr_t>(window));
}

// SDL reports every time the pointer leaves a window: nothing to ask for.
void TrackMouseLeave(WindowHandle) {}

void ReleaseMouse() {
    InputState& input = Input();
    WindowHandle previous = input.captured;
    if (!previous) return;
    input.captured = 0;
    SDL_CaptureMouse(SDL_FALSE);
    SendWindowMessage(previous, wm::kCaptureChanged, 0, 0);
}

void SetMouseCursor(Cursor cursor) {
    if (!sdl::VideoRunning()) return;
    SDL_Cursor*& made = Input().cursors[static_cast<size_t>(cursor)];
    if (!made) made = SDL_CreateSystemCursor(SystemCursorOf(cursor));
    // Null where the driver has no cursors (offscreen): nothing to show.
    if (made) SDL_SetCursor(made);
}

}  // namespace platform
