#pragma once
// Top-level windows and the message loop, with the Win32 message model on
// every target: a window receives (message, wParam, lParam) with the Win32
// numbers (WindowMessages.h) through its procedure, messages are posted to a
// queue that any thread may post to, and the thread that created the windows
// takes them from that queue one at a time. On Win32 these are real windows
// and real messages; elsewhere SDL2 windows behind the same contract, whose
// events arrive as the messages Win32 would send for the same user action.
//
// Coordinates are pixels; lParam of mouse messages packs client x and y as
// two signed 16-bit halves (MakePoint), screen coordinates for WM_NCHITTEST.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/WindowMessages.h"

namespace platform {

using WindowHandle = uintptr_t;  // 0: no window

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const WindowRect&) const = default;
};

struct QueuedMessage {
    WindowHandle window = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// What a window's messages go to: the toolkit's native window object.
class WindowProcedure {
public:
    virtual ~WindowProcedure() = default;
    virtual intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam) = 0;
};

struct WindowClass {
    std::wstring name;
    uint32_t style = 0;  // CS_ values
};

struct CreateParams {
    WindowHandle owner = 0;
    std::wstring title;
    uint32_t style = 0;  // WS_ values
    uint32_t exStyle = 0;
    int x = kUseDefault;
    int y = kUseDefault;
    int width = kUseDefault;
    int height = kUseDefault;
};

// Registers the class (a class that exists already counts as registered) and
// creates the window. procedure receives every message from WM_NCCREATE to
// WM_NCDESTROY: WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE before this returns,
// then (with WS_VISIBLE) WM_SHOWWINDOW, WM_SIZE and WM_MOVE as it shows.
// kUseDefault places it where the system likes, 640 by 480 pixels when the
// system has no default size. 0 on failure.
WindowHandle CreateNativeWindow(const WindowClass& windowClass, const CreateParams& params,
                                WindowProcedure* procedure);
// The system's own handling of a message, for messages the window leaves:
// WM_CLOSE destroys the window (WM_DESTROY, then WM_NCDESTROY); WM_SYSKEYDOWN
// with F4 while Alt is down (bit 29 of lParam) posts WM_SYSCOMMAND SC_CLOSE;
// WM_SYSCOMMAND minimises, maximises, restores, or sends WM_CLOSE (wParam 0)
// for SC_CLOSE; WM_NCHITTEST gives HTCLIENT; anything else 0.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);
bool IsWindowAlive(WindowHandle window);
void DestroyNativeWindow(WindowHandle window);

// Messages. Posting is the only call other threads may make; it wakes the loop.
bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Calls the window's procedure now, on this thread.
intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);
// Waits for the next message of this thread; false for WM_QUIT (its exit code
// in wParam).
bool GetNextMessage(QueuedMessage& message);
// Keyboard messages become character messages as Win32's TranslateMessage
// makes them, then the message goes to its window's procedure.
void TranslateAndDispatch(const QueuedMessage& message);
void PostQuit(int exitCode);

// Timers: WM_TIMER with wParam = id, every period milliseconds, until killed.
// Setting an id that runs restarts it with the new period.
bool SetWindowTimer(WindowHandle window, uintptr_t id, uint32_t periodMs);
bool KillWindowTimer(WindowHandle window, uintptr_t id);

// Geometry, in screen coordinates unless named client.
WindowRect GetWindowRectangle(WindowHandle window);
WindowRect GetClientRectangle(WindowHandle window);  // left and top are 0
void MoveNativeWindow(WindowHandle window, int x, int y);
void ResizeNativeWindow(WindowHandle window, int width, int height);
// The work area of the monitor the window is on (the primary one for 0).
WindowRect GetWorkArea(WindowHandle window);
void ScreenToClient(WindowHandle window, int& x, int& y);
void ClientToScreen(WindowHandle window, int& x, int& y);

// Styles are the WS_ bits; on SDL they are kept for the toolkit to read back.
uint32_t GetWindowStyle(WindowHandle window);
void SetWindowStyle(WindowHandle window, uint32_t style);
// SW_SHOWNORMAL, SW_SHOWNOACTIVATE, SW_SHOWNA, SW_HIDE, SW_MINIMIZE, ...
void ShowNativeWindow(WindowHandle window, int command);
bool IsWindowShown(WindowHandle window);
bool IsWindowMinimized(WindowHandle window);
bool IsWindowMaximized(WindowHandle window);
void EnableNativeWindow(WindowHandle window, bool enable);
bool IsWindowEnabledForInput(WindowHandle window);
WindowHandle GetWindowOwner(WindowHandle window);
void SetWindowTitle(WindowHandle window, const std::wstring& title);
std::wstring GetWindowTitle(WindowHandle window);

// Input state.
void FocusWindow(WindowHandle window);
WindowHandle GetFocusedWindow();
WindowHandle GetActiveNativeWindow();
void CaptureMouse(WindowHandle window);
// Asks for WM_MOUSELEAVE when the pointer next leaves the window (SDL sends
// it anyway).
void TrackMouseLeave(WindowHandle window);
void ReleaseMouse();
enum class Cursor { Arrow, Hand, IBeam };
void SetMouseCursor(Cursor cursor);

// Painting: the invalid area collects until the queue is empty, then the
// window gets WM_PAINT; TakeUpdateRect returns it (client coordinates) and
// validates the window. Showing or resizing a window invalidates all of it.
void InvalidateWindow(WindowHandle window, const WindowRect* rect);
WindowRect TakeUpdateRect(WindowHandle window);
// Shows pixels (32-bit premultiplied BGRA, top-down, stride = width) at
// (x, y) of the client area; only the part inside area is copied.
void PresentPixels(WindowHandle window, const uint32_t* pixels, int width, int height,
                   const WindowRect& area);

// The window's shape: a rectangle of its size with round corners of cx by cy
// (CreateRoundRectRgn(0, 0, w + 1, h + 1, cx, cy)); 0, 0 removes the shape.
void SetRoundRegion(WindowHandle window, int width, int height, int cx, int cy);
// What the window shows now, as 32-bit BGRA top-down pixels of its client
// size (alpha 255): what PresentPixels last put there, as the screen has it.
std::vector<uint32_t> ReadPresentedPixels(WindowHandle window, int& width, int& height);

// The icon resource at the system's big and small icon sizes (WM_SETICON).
void SetWindowIconResource(WindowHandle window, unsigned resourceId);

// A popup owned by owner that shows pixels with their own alpha over what is
// behind it, never takes activation and lets the mouse through: the window
// shadow. 0 where the system has no such windows (SDL), and then no shadow.
WindowHandle CreateLayeredPopup(WindowHandle owner);
// Places the popup at (x, y) on the screen and shows the premultiplied pixels.
bool UpdateLayeredPopup(WindowHandle popup, int x, int y, const uint32_t* pixels, int width,
                        int height);

}  // namespace platform
