#pragma once
// The SDL backend's windows: one record per handle, kept by the UI thread.
// Handles are never reused, so a stale handle is simply unknown. The helpers
// here are what the public calls and the translated SDL events share.
#include <SDL.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace platform::sdl {

using Clock = std::chrono::steady_clock;

struct WindowTimer {
    uintptr_t id = 0;
    Clock::duration period{};
    Clock::time_point due;
};

struct WindowRecord {
    SDL_Window* sdl = nullptr;
    uint32_t sdlId = 0;
    WindowProcedure* procedure = nullptr;
    WindowHandle owner = 0;
    uint32_t classStyle = 0;
    uint32_t style = 0;  // without the bits the flags below stand for
    std::wstring title;
    bool shown = false;
    bool enabled = true;
    bool minimized = false;
    bool maximized = false;
    bool destroying = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    WindowRect invalid;
    std::vector<WindowTimer> timers;
};

// Starts SDL's video on the first call; false when it cannot run.
bool StartVideo();
bool VideoRunning();

// The style of the class, registered on its first use.
uint32_t RegisterWindowClass(const WindowClass& windowClass);
WindowHandle AddWindowRecord(const WindowRecord& record);
void EraseWindowRecord(WindowHandle window);
// Null for an unknown handle. A procedure call may erase records: look again
// after every call.
WindowRecord* FindWindowRecord(WindowHandle window);
WindowHandle FindWindowBySdlId(uint32_t sdlId);
std::map<WindowHandle, WindowRecord>& AllWindowRecords();

// The window's SDL window, for tests that inject events; null when unknown.
SDL_Window* SdlWindowOf(WindowHandle window);

// WM_SIZE's wParam and lParam for the window as it is now.
uintptr_t SizeKind(const WindowRecord& record);
intptr_t SizePoint(const WindowRecord& record);
void InvalidateAll(WindowHandle window);

// Activation and keyboard focus move together; the windows involved get
// WM_ACTIVATE, WM_KILLFOCUS and WM_SETFOCUS as Win32 sends them.
void MoveFocus(WindowHandle window);
// A window hidden while focused hands focus to its owner, when that can take it.
void PassFocusOn(WindowHandle window);
// A window going away also gives up the mouse capture.
void ForgetInputOf(WindowHandle window);
WindowHandle CapturingWindow();

// What the loop turns to once the queue is empty, in Win32's order: input
// (SDL's events, translated into the queue), painting, then timers.
void TranslateEvent(const SDL_Event& event);
bool NextPaintMessage(QueuedMessage& message);
bool NextTimerMessage(QueuedMessage& message);
// Until the next timer is due (zero when one is); none without timers.
std::optional<Clock::duration> TimeToNextTimer();

}  // namespace platform::sdl
