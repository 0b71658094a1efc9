// Showing, hiding, minimising and maximising. The flags are the backend's
// own: the offscreen driver reports no state changes, and on X11 the events
// that confirm a change later find the flags already right.
#include "platform/Window.h"
#include "platform/posix/WindowState.h"

namespace platform {
namespace {

// Keep leaves the minimised and maximised flags as they are.
enum class Placement { Keep, Normal, Minimized, Maximized };

// Hiding a window that is already hidden does nothing. The flag is cleared before kShowWindow, so
// its handler sees the window hidden. Focus moves on only after the handler has run.
void Hide(WindowHandle window, sdl::WindowRecord& record) {
    if (!record.shown) return;
    record.shown = false;
    SDL_HideWindow(record.sdl);
    SendWindowMessage(window, wm::kShowWindow, 0, 0);
    sdl::PassFocusOn(window);
}

// The flags are set at once and do not wait for SDL to confirm. Normal calls SDL_RestoreWindow
// only when one of the flags was set.
void ApplyPlacement(sdl::WindowRecord& record, Placement placement) {
    switch (placement) {
        case Placement::Keep:
            break;
        case Placement::Normal:
            if (record.minimized || record.maximized) SDL_RestoreWindow(record.sdl);
            record.minimized = record.maximized = false;
            break;
        case Placement::Minimized:
            SDL_MinimizeWindow(record.sdl);
            record.minimized = true;
            record.maximized = false;
            break;
        case Placement::Maximized:
            SDL_MaximizeWindow(record.sdl);
            record.maximized = true;
            record.minimized = false;
            break;
    }
}

// The size kind is taken before any change, so that a change of placement alone also brings a
// kSize. The record is looked up again before kSize, since the kShowWindow handler may have
// destroyed the window.
void Show(WindowHandle window, sdl::WindowRecord& record, Placement placement, bool activate) {
    bool wasShown = record.shown;
    uintptr_t kind = sdl::SizeKind(record);
    if (!wasShown) {
        record.shown = true;
        SDL_ShowWindow(record.sdl);
    }
    ApplyPlacement(record, placement);
    bool placementChanged = sdl::SizeKind(record) != kind;
    if (!wasShown) SendWindowMessage(window, wm::kShowWindow, 1, 0);
    // The first showing tells the window its size and place, as on Win32.
    if (!wasShown || placementChanged) {
        sdl::WindowRecord* now = sdl::FindWindowRecord(window);
        if (!now) return;
        SendWindowMessage(window, wm::kSize, sdl::SizeKind(*now), sdl::SizePoint(*now));
        if (!wasShown) SendWindowMessage(window, wm::kMove, 0, MakePoint(now->x, now->y));
        sdl::InvalidateAll(window);
    }
    // Activation comes last, after the size and invalidation, and only if the window survived the
    // messages before it.
    if (activate && IsWindowAlive(window)) FocusWindow(window);
}

}  // namespace

// An unknown handle or command does nothing.
void ShowNativeWindow(WindowHandle window, int command) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return;
    switch (command) {
        case sw::kHide:
            Hide(window, *record);
            break;
        case sw::kShowNormal:
        case sw::kRestore:
            Show(window, *record, Placement::Normal, true);
            break;
        case sw::kShowNoActivate:
            Show(window, *record, Placement::Normal, false);
            break;
        case sw::kShow:
            Show(window, *record, Placement::Keep, true);
            break;
        case sw::kShowNa:
            Show(window, *record, Placement::Keep, false);
            break;
        case sw::kShowMinimized:
        case sw::kMinimize:
            // Minimising never takes focus.
            Show(window, *record, Placement::Minimized, false);
            break;
        case sw::kShowMaximized:
            Show(window, *record, Placement::Maximized, true);
            break;
    }
}

// The answers come from the backend's own flags, and an unknown handle answers false.
bool IsWindowShown(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    return record && record->shown;
}

bool IsWindowMinimized(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    return record && record->minimized;
}

bool IsWindowMaximized(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    return record && record->maximized;
}

}  // namespace platform
