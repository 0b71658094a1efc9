// SDL's events as the messages Win32 would send for the same user action.
// Input goes only to enabled windows; window events keep the records right
// even when SDL reports a change the backend already made itself.
#include "platform/Text.h"
#include "platform/Window.h"
#include "platform/posix/WindowKeys.h"
#include "platform/posix/WindowQueue.h"
#include "platform/posix/WindowState.h"

namespace platform::sdl {
namespace {

constexpr uintptr_t kMouseRightButton = 0x0002;  // MK_RBUTTON
// These are the lParam bits of Win32 key messages: bit 29 is the Alt context, bit 30 the previous
// key state, and bit 31 the release transition.
constexpr uint32_t kKeyAltDown = 1u << 29;
constexpr uint32_t kKeyWasDown = 1u << 30;
constexpr uint32_t kKeyReleased = 1u << 31;
// Each wheel notch adds 120 to the delta that WM_MOUSEWHEEL carries.
constexpr int kWheelDelta = 120;

// Gives 0 when the window is disabled or has no record, so input aimed at the disabled owner of a
// modal box is dropped.
WindowHandle InputWindow(uint32_t sdlId) {
    WindowHandle window = FindWindowBySdlId(sdlId);
    return IsWindowEnabledForInput(window) ? window : 0;
}

struct MouseTarget {
    WindowHandle window = 0;
    intptr_t point = 0;
};

// While a window holds the capture, every mouse message is its own, in its
// client coordinates.
MouseTarget MouseTargetOf(uint32_t sdlId, int x, int y) {
    // Without a capture, the point stays in the client coordinates of the window SDL reported the
    // event for.
    WindowHandle capturing = CapturingWindow();
    if (!capturing) return {InputWindow(sdlId), MakePoint(x, y)};
    // Under a capture, the point is converted through screen coordinates into the capturing
    // window's client space, even when the mouse is over another window.
    ClientToScreen(FindWindowBySdlId(sdlId), x, y);
    ScreenToClient(capturing, x, y);
    return {IsWindowEnabledForInput(capturing) ? capturing : 0, MakePoint(x, y)};
}

// WM_SETCURSOR comes first, as Win32 sends it for every mouse message outside
// a capture: the toolkit picks the cursor of the control under the mouse.
void PushMouse(const MouseTarget& target, uint32_t message, uintptr_t keys) {
    if (!target.window) return;
    if (!CapturingWindow()) {
        // The hit code goes in the low word and the mouse message in the high word, matching
        // WM_SETCURSOR's lParam; wParam names the window itself.
        auto hitAndMessage = static_cast<intptr_t>(ht::kClient | (message << 16));
        PushToQueue({target.window, wm::kSetCursor, target.window, hitAndMessage});
    }
    PushToQueue({target.window, message, keys, target.point});
}

void TranslateMotion(const SDL_MouseMotionEvent& event) {
    // Only the left and right button states are reported; other buttons leave no mark in keys.
    uintptr_t keys = ((event.state & SDL_BUTTON_LMASK) ? kMouseLeftButton : 0) |
                     ((event.state & SDL_BUTTON_RMASK) ? kMouseRightButton : 0);
    PushMouse(MouseTargetOf(event.windowID, event.x, event.y), wm::kMouseMove, keys);
}

bool IsDoubleClick(const SDL_MouseButtonEvent& event, WindowHandle window) {
    // A double click needs the class style kDblClks: clicks 2 and 4 of a series become
    // WM_LBUTTONDBLCLK, while clicks 1 and 3 stay plain downs.
    WindowRecord* record = FindWindowRecord(window);
    // Win32 makes every second click of a quick series a double click.
    return record && (record->classStyle & cs::kDblClks) && event.clicks >= 2 &&
           event.clicks % 2 == 0;
}

void TranslateButton(const SDL_MouseButtonEvent& event) {
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    MouseTarget target = MouseTargetOf(event.windowID, event.x, event.y);
    if (event.button == SDL_BUTTON_LEFT) {
        uint32_t message = !down                                 ? wm::kLButtonUp
                           : IsDoubleClick(event, target.window) ? wm::kLButtonDblClk
                                                                 : wm::kLButtonDown;
        PushMouse(target, message, down ? kMouseLeftButton : 0);
    } else if (event.button == SDL_BUTTON_RIGHT) {
        PushMouse(target, down ? wm::kRButtonDown : wm::kRButtonUp, down ? kMouseRightButton : 0);
    }
}

// The wheel's point is in screen coordinates on Win32.
void TranslateWheel(const SDL_MouseWheelEvent& event) {
    WindowHandle window = InputWindow(event.windowID);
    // A flipped report is negated so that a positive value always means the same direction.
    int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    if (!window || notches == 0) return;
    int x = event.mouseX;
    int y = event.mouseY;
    ClientToScreen(window, x, y);
    // A negative delta is kept as its 16-bit pattern: one notch down gives -120, stored as 0xFF88
    // in the high word, which reads back as -120 when taken as signed.
    auto delta = static_cast<uint16_t>(notches * kWheelDelta);
    PushToQueue({window, wm::kMouseWheel, static_cast<uintptr_t>(delta) << 16, MakePoint(x, y)});
}

void TranslateKey(const SDL_KeyboardEvent& event) {
    WindowHandle window = InputWindow(event.windowID);
    uint32_t key = VirtualKeyOf(event.keysym.sym);
    // Keys that VirtualKeyOf cannot map (it returns 0) are dropped.
    if (!window || !key) return;
    bool down = event.type == SDL_KEYDOWN;
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    // Example: a first press gives flags 1, an autorepeat gives 1 | 1<<30, and a release gives 1 |
    // 1<<30 | 1<<31. With Alt held, bit 29 is added and the message becomes the sys-key form,
    // which DefaultWindowProc checks for Alt+F4.
    uint32_t flags = 1 | (alt ? kKeyAltDown : 0) |
                     (down ? (event.repeat ? kKeyWasDown : 0) : kKeyWasDown | kKeyReleased);
    uint32_t message =
        alt ? (down ? wm::kSysKeyDown : wm::kSysKeyUp) : (down ? wm::kKeyDown : wm::kKeyUp);
    PushToQueue({window, message, key, static_cast<intptr_t>(flags)});
}

// One WM_CHAR per UTF-16 unit, as Win32 delivers characters.
void TranslateText(const SDL_TextInputEvent& event) {
    WindowHandle window = InputWindow(event.windowID);
    if (!window) return;
    // A wide character above 0xFFFF is split into surrogates. For example, U+1F600 becomes 0xF600
    // after the subtraction and is sent as 0xD83D then 0xDE00, each with a repeat count of 1.
    for (wchar_t character : FromUtf8(event.text)) {
        auto code = static_cast<uint32_t>(character);
        if (code > 0xFFFF) {
            code -= 0x10000;
            PushToQueue({window, wm::kChar, 0xD800 + (code >> 10), 1});
            PushToQueue({window, wm::kChar, 0xDC00 + (code & 0x3FF), 1});
        } else {
            PushToQueue({window, wm::kChar, code, 1});
        }
    }
}

void Moved(WindowHandle window, WindowRecord& record, int x, int y) {
    // An unchanged position queues nothing, so a move the backend already recorded is not reported
    // twice.
    if (record.x == x && record.y == y) return;
    record.x = x;
    record.y = y;
    PushToQueue({window, wm::kMove, 0, MakePoint(x, y)});
}

void Resized(WindowHandle window, WindowRecord& record, int width, int height) {
    // A size change queues WM_SIZE and then invalidates the whole window so that the new area is
    // painted.
    if (record.width == width && record.height == height) return;
    record.width = width;
    record.height = height;
    PushToQueue({window, wm::kSize, SizeKind(record), SizePoint(record)});
    InvalidateAll(window);
}

void Placed(WindowHandle window, WindowRecord& record, bool minimized, bool maximized) {
    // A minimized window queues WM_SIZE but is not invalidated; maximizing and restoring both
    // repaint it.
    if (record.minimized == minimized && record.maximized == maximized) return;
    record.minimized = minimized;
    record.maximized = maximized;
    PushToQueue({window, wm::kSize, SizeKind(record), SizePoint(record)});
    if (!minimized) InvalidateAll(window);
}

// A disabled owner hands activation to the window it waits for, as Win32
// does when the user clicks the owner of a modal box.
void FocusGained(WindowHandle window, const WindowRecord& record) {
    if (record.enabled) {
        MoveFocus(window);
        return;
    }
    // The first shown, enabled window this one owns, in AllWindowRecords order, takes focus; if
    // there is none, focus does not change.
    for (auto& [handle, other] : AllWindowRecords()) {
        if (other.owner == window && other.shown && other.enabled) {
            FocusWindow(handle);
            return;
        }
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    WindowHandle window = FindWindowBySdlId(event.windowID);
    WindowRecord* record = FindWindowRecord(window);
    // Events for windows without a record, such as ones already destroyed, are ignored.
    if (!record) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            InvalidateAll(window);
            break;
        case SDL_WINDOWEVENT_MOVED:
            Moved(window, *record, event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Resized(window, *record, event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Placed(window, *record, true, false);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            Placed(window, *record, false, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            Placed(window, *record, false, false);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (record->enabled) PushToQueue({window, wm::kMouseLeave, 0, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            FocusGained(window, *record);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Focus is cleared only when the window losing it still holds it, so focus already
            // moved elsewhere stays where it is.
            if (GetFocusedWindow() == window) MoveFocus(0);
            break;
        // What the system menu's Close would do; a disabled window ignores it.
        case SDL_WINDOWEVENT_CLOSE:
            // A close request goes through WM_SYSCOMMAND with SC_CLOSE, which DefaultWindowProc
            // turns into WM_CLOSE and then into destruction, unless the procedure handles it
            // first.
            if (record->enabled) PushToQueue({window, wm::kSysCommand, sc::kClose, 0});
            break;
    }
}

}  // namespace

void TranslateEvent(const SDL_Event& event) {
    // Event types not listed here are ignored; SDL_USEREVENT goes to WakeConsumed and never
    // becomes a window message.
    switch (event.type) {
        case SDL_USEREVENT:
            WakeConsumed();
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        case SDL_MOUSEMOTION:
            TranslateMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            TranslateWheel(event.wheel);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_TEXTINPUT:
            TranslateText(event.text);
            break;
    }
}

}  // namespace platform::sdl
