// Geometry, styles, visibility, titles and input state of a window.
#include <vector>

#include "platform/win32/WindowHandles.h"

namespace platform {
namespace {

using win32::ToHandle;
using win32::ToHwnd;
using win32::ToWindowRect;

// Moves and resizes both pass through here, and SWP_NOZORDER with SWP_NOACTIVATE is always added,
// so placing a window never changes its stacking or activation.
void PlaceWindow(WindowHandle window, int x, int y, int width, int height, UINT flags) {
    SetWindowPos(ToHwnd(window), nullptr, x, y, width, height,
                 flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A handle of 0 picks the primary monitor; otherwise the monitor the window overlaps most, or the
// nearest one when it overlaps none.
HMONITOR MonitorOf(WindowHandle window) {
    // The primary monitor is the one whose corner is the screen's origin.
    if (window == 0) return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    return MonitorFromWindow(ToHwnd(window), MONITOR_DEFAULTTONEAREST);
}

}  // namespace

WindowRect GetWindowRectangle(WindowHandle window) {
    RECT rect{};
    // Screen coordinates, frame included; the client rectangle below always starts at 0, 0.
    GetWindowRect(ToHwnd(window), &rect);
    return ToWindowRect(rect);
}

WindowRect GetClientRectangle(WindowHandle window) {
    RECT rect{};
    GetClientRect(ToHwnd(window), &rect);
    return ToWindowRect(rect);
}

void MoveNativeWindow(WindowHandle window, int x, int y) {
    // SWP_NOSIZE makes the zero width and height be ignored; SWP_NOMOVE does the same for the zero
    // position in ResizeNativeWindow.
    PlaceWindow(window, x, y, 0, 0, SWP_NOSIZE);
}

void ResizeNativeWindow(WindowHandle window, int width, int height) {
    PlaceWindow(window, 0, 0, width, height, SWP_NOMOVE);
}

WindowRect GetWorkArea(WindowHandle window) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // An empty rectangle when the monitor cannot be queried; the work area is the monitor without
    // the taskbar and docked bars.
    if (!GetMonitorInfoW(MonitorOf(window), &info)) return WindowRect{};
    return ToWindowRect(info.rcWork);
}

// Converted in place: x and y go in as screen coordinates and come back relative to the client
// area.
void ScreenToClient(WindowHandle window, int& x, int& y) {
    POINT point{x, y};
    ::ScreenToClient(ToHwnd(window), &point);
    x = point.x;
    y = point.y;
}

void ClientToScreen(WindowHandle window, int& x, int& y) {
    POINT point{x, y};
    ::ClientToScreen(ToHwnd(window), &point);
    x = point.x;
    y = point.y;
}

uint32_t GetWindowStyle(WindowHandle window) {
    // The LONG is reinterpreted as unsigned, so a set top bit comes back as a large value, not a
    // negative one.
    return static_cast<uint32_t>(GetWindowLongW(ToHwnd(window), GWL_STYLE));
}

void SetWindowStyle(WindowHandle window, uint32_t style) {
    SetWindowLongW(ToHwnd(window), GWL_STYLE, static_cast<LONG>(style));
}

void ShowNativeWindow(WindowHandle window, int command) {
    ShowWindow(ToHwnd(window), command);
}

bool IsWindowShown(WindowHandle window) {
    return IsWindowVisible(ToHwnd(window)) != FALSE;
}

bool IsWindowMinimized(WindowHandle window) {
    return IsIconic(ToHwnd(window)) != FALSE;
}

bool IsWindowMaximized(WindowHandle window) {
    return IsZoomed(ToHwnd(window)) != FALSE;
}

void EnableNativeWindow(WindowHandle window, bool enable) {
    EnableWindow(ToHwnd(window), enable ? TRUE : FALSE);
}

bool IsWindowEnabledForInput(WindowHandle window) {
    return IsWindowEnabled(ToHwnd(window)) != FALSE;
}

WindowHandle GetWindowOwner(WindowHandle window) {
    return ToHandle(GetWindow(ToHwnd(window), GW_OWNER));
}

void SetWindowTitle(WindowHandle window, const std::wstring& title) {
    SetWindowTextW(ToHwnd(window), title.c_str());
}

std::wstring GetWindowTitle(WindowHandle window) {
    const int length = GetWindowTextLengthW(ToHwnd(window));
    // An untitled window and a failed call both give an empty string.
    if (length <= 0) return {};
    // One extra element for the terminating null that GetWindowTextW writes.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const int copied = GetWindowTextW(ToHwnd(window), buffer.data(), length + 1);
    // Keeps only the characters actually copied, so a title that got shorter between the two calls
    // is not padded.
    return std::wstring(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}

void FocusWindow(WindowHandle window) {
    SetFocus(ToHwnd(window));
}

WindowHandle GetFocusedWindow() {
    return ToHandle(GetFocus());
}

WindowHandle GetActiveNativeWindow() {
    return ToHandle(GetActiveWindow());
}

void CaptureMouse(WindowHandle window) {
    SetCapture(ToHwnd(window));
}

// Releases whichever window in this thread holds the capture, not only one captured through
// CaptureMouse.
void ReleaseMouse() {
    ReleaseCapture();
}

void SetMouseCursor(Cursor cursor) {
    // Any cursor other than Hand and IBeam shows the arrow.
    const wchar_t* name = IDC_ARROW;
    if (cursor == Cursor::Hand) name = IDC_HAND;
    if (cursor == Cursor::IBeam) name = IDC_IBEAM;
    SetCursor(LoadCursorW(nullptr, name));
}

}  // namespace platform
