#include "platform/posix/WindowState.h"

#include <cstdlib>
#include <string>

#include "platform/DebugOutput.h"
#include "platform/Text.h"
#include "platform/posix/WindowQueue.h"
#include "platform/posix/X11Errors.h"

namespace platform::sdl {
namespace {

struct State {
    std::map<WindowHandle, WindowRecord> windows;
    std::map<std::wstring, uint32_t> classes;
    WindowHandle lastHandle = 0;
    bool videoTried = false;
    bool videoRunning = false;
};

State& TheState() {
    static State state;
    return state;
}

// Tries to reach a display before the windows give up: a busy X server can
// turn a connection away for a moment.
constexpr int kVideoTries = 10;
constexpr Uint32 kVideoRetryMs = 200;

// The drivers that may serve the displays the environment names, in SDL's own
// order. Only these: were the connection refused, SDL would go on to its
// offscreen driver, and the program would run with windows nobody sees.
// Without a display, tests and headless runs still get working windows.
std::string VideoDrivers() {
    std::string drivers;
    if (std::getenv("DISPLAY")) drivers = "x11";
    if (std::getenv("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers.empty() ? "offscreen" : drivers;
}

void SetHints() {
    // A driver named in SDL_VIDEODRIVER still wins over this hint.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, VideoDrivers().c_str());
    // Ctrl+C and SIGTERM stay the process's business.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // An installer must not keep the screen awake or switch the compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // As on Win32, the click that activates a window also reaches it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

}  // namespace

bool StartVideo() {
    State& state = TheState();
    if (state.videoTried) return state.videoRunning;
    state.videoTried = true;
    SetHints();
    for (int tried = 1; SDL_InitSubSystem(SDL_INIT_VIDEO) != 0; ++tried) {
        if (tried == kVideoTries) {
            OutputDebugLine(L"SDL video failed: " + FromUtf8(SDL_GetError()));
            return false;
        }
        SDL_Delay(kVideoRetryMs);
    }
    state.videoRunning = true;
    // The toolkit draws everything itself: where the system takes pixels
    // directly, a GPU texture would only load a GL stack for nothing. Wayland
    // takes them only through one.
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_StartTextInput();
    DropWakeUpsToGoneWindows();
    WakeThroughSdl();
    return true;
}

bool VideoRunning() {
    return TheState().videoRunning;
}

uint32_t RegisterWindowClass(const WindowClass& windowClass) {
    return TheState().classes.try_emplace(windowClass.name, windowClass.style).first->second;
}

WindowHandle AddWindowRecord(const WindowRecord& record) {
    State& state = TheState();
    WindowHandle handle = ++state.lastHandle;
    state.windows.emplace(handle, record);
    OpenMailbox(handle);
    return handle;
}

void EraseWindowRecord(WindowHandle window) {
    CloseMailbox(window);
    TheState().windows.erase(window);
}

WindowRecord* FindWindowRecord(WindowHandle window) {
    auto& windows = TheState().windows;
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : &found->second;
}

WindowHandle FindWindowBySdlId(uint32_t sdlId) {
    for (auto& [handle, record] : TheState().windows)
        if (record.sdlId == sdlId) return handle;
    return 0;
}

std::map<WindowHandle, WindowRecord>& AllWindowRecords() {
    return TheState().windows;
}

SDL_Window* SdlWindowOf(WindowHandle window) {
    WindowRecord* record = FindWindowRecord(window);
    return record ? record->sdl : nullptr;
}

uintptr_t SizeKind(const WindowRecord& record) {
    if (record.minimized) return size::kMinimized;
    return record.maximized ? size::kMaximized : size::kRestored;
}

intptr_t SizePoint(const WindowRecord& record) {
    return MakePoint(record.width, record.height);
}

}  // namespace platform::sdl
