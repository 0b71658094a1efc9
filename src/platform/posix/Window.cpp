// Creating and destroying windows, and the system's default handling of the
// messages a window leaves.
#include "platform/Window.h"

#include <algorithm>
#include <string>

#include "platform/DebugOutput.h"
#include "platform/Text.h"
#include "platform/posix/WindowQueue.h"
#include "platform/posix/WindowState.h"

namespace platform {
namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr intptr_t kAltDown = intptr_t{1} << 29;
constexpr uint32_t kStateStyles = ws::kVisible | ws::kMinimize | ws::kMaximize;

SDL_HitTestResult HitTestResultOf(intptr_t code) {
    switch (code) {
        case ht::kCaption:
            return SDL_HITTEST_DRAGGABLE;
        case ht::kLeft:
            return SDL_HITTEST_RESIZE_LEFT;
        case ht::kRight:
            return SDL_HITTEST_RESIZE_RIGHT;
        case ht::kTop:
            return SDL_HITTEST_RESIZE_TOP;
        case ht::kTopLeft:
            return SDL_HITTEST_RESIZE_TOPLEFT;
        case ht::kTopRight:
            return SDL_HITTEST_RESIZE_TOPRIGHT;
        case ht::kBottom:
            return SDL_HITTEST_RESIZE_BOTTOM;
        case ht::kBottomLeft:
            return SDL_HITTEST_RESIZE_BOTTOMLEFT;
        case ht::kBottomRight:
            return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
        default:
            return SDL_HITTEST_NORMAL;
    }
}

// SDL asks on a button press where the window manager should take over: the
// toolkit answers through WM_NCHITTEST, as on Win32. A disabled window (the
// owner of a modal box) cannot be moved.
SDL_HitTestResult SDLCALL HitTest(SDL_Window*, const SDL_Point* area, void* data) {
    auto window = reinterpret_cast<WindowHandle>(data);
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record || !record->enabled) return SDL_HITTEST_NORMAL;
    intptr_t screenPoint = MakePoint(record->x + area->x, record->y + area->y);
    const intptr_t code = SendWindowMessage(window, wm::kNcHitTest, 0, screenPoint);
    const SDL_HitTestResult result = HitTestResultOf(code);
    // The press goes to the window manager, not to the window: said on the
    // channel, as a click that "did nothing" is otherwise hard to trace.
    if (result != SDL_HITTEST_NORMAL) {
        OutputDebugLine(L"press at " + std::to_wstring(area->x) + L"," + std::to_wstring(area->y) +
                        L" moves or sizes the window (hit test " + std::to_wstring(code) + L")");
    }
    return result;
}

int ShowCommandFor(uint32_t style) {
    if (style & ws::kMinimize) return sw::kShowMinimized;
    return (style & ws::kMaximize) ? sw::kShowMaximized : sw::kShow;
}

SDL_Window* CreateSdlWindow(const CreateParams& params, int width, int height) {
    bool place = params.x != kUseDefault;
    SDL_Window* window =
        SDL_CreateWindow(ToUtf8(params.title).c_str(), place ? params.x : SDL_WINDOWPOS_UNDEFINED,
                         place ? params.y : SDL_WINDOWPOS_UNDEFINED, std::max(width, 1),
                         std::max(height, 1), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!window) OutputDebugLine(L"SDL_CreateWindow failed: " + FromUtf8(SDL_GetError()));
    return window;
}

WindowHandle Register(const WindowClass& windowClass, const CreateParams& params,
                      WindowProcedure* procedure) {
    bool defaultSize = params.width == kUseDefault;
    sdl::WindowRecord record;
    record.width = defaultSize ? kDefaultWidth : std::max(params.width, 0);
    record.height = defaultSize ? kDefaultHeight : std::max(params.height, 0);
    record.sdl = CreateSdlWindow(params, record.width, record.height);
    if (!record.sdl) return 0;
    record.sdlId = SDL_GetWindowID(record.sdl);
    SDL_GetWindowPosition(record.sdl, &record.x, &record.y);
    record.procedure = procedure;
    record.owner = IsWindowAlive(params.owner) ? params.owner : 0;
    record.classStyle = sdl::RegisterWindowClass(windowClass);
    record.style = params.style & ~kStateStyles;
    record.title = params.title;
    WindowHandle window = sdl::AddWindowRecord(record);
    // Both may be unsupported (the offscreen driver): then the window simply
    // cannot be dragged, or is not kept above its owner.
    SDL_SetWindowHitTest(record.sdl, HitTest, reinterpret_cast<void*>(window));
    if (record.owner) SDL_SetWindowModalFor(record.sdl, sdl::SdlWindowOf(record.owner));
    return window;
}

// WM_NCCREATE refused: as on Win32, the procedure hears only the final message.
void Abandon(WindowHandle window) {
    SendWindowMessage(window, wm::kNcDestroy, 0, 0);
    if (sdl::WindowRecord* record = sdl::FindWindowRecord(window)) {
        sdl::DestroySdlWindow(record->sdl);
        sdl::EraseWindowRecord(window);
    }
}

}  // namespace

WindowHandle CreateNativeWindow(const WindowClass& windowClass, const CreateParams& params,
                                WindowProcedure* procedure) {
    if (!procedure || !sdl::StartVideo()) return 0;
    // Registered before the first message: the procedure may already use the
    // handle while it creates its content.
    WindowHandle window = Register(windowClass, params, procedure);
    if (!window) return 0;
    if (SendWindowMessage(window, wm::kNcCreate, 0, 0) == 0) {
        Abandon(window);
        return 0;
    }
    SendWindowMessage(window, wm::kNcCalcSize, 0, 0);
    if (IsWindowAlive(window) && SendWindowMessage(window, wm::kCreate, 0, 0) == -1)
        DestroyNativeWindow(window);
    if (IsWindowAlive(window) && (params.style & ws::kVisible))
        ShowNativeWindow(window, ShowCommandFor(params.style));
    return IsWindowAlive(window) ? window : 0;
}

intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
    switch (message) {
        case wm::kNcCreate:
            return 1;
        case wm::kClose:
            DestroyNativeWindow(window);
            return 0;
        case wm::kSysKeyDown:
            if (wParam == vk::kF4 && (lParam & kAltDown))
                PostWindowMessage(window, wm::kSysCommand, sc::kClose, 0);
            return 0;
        case wm::kSysCommand:
            switch (wParam & 0xFFF0) {
                case sc::kMinimize:
                    ShowNativeWindow(window, sw::kMinimize);
                    break;
                case sc::kMaximize:
                    ShowNativeWindow(window, sw::kShowMaximized);
                    break;
                case sc::kRestore:
                    ShowNativeWindow(window, sw::kRestore);
                    break;
                case sc::kClose:
                    SendWindowMessage(window, wm::kClose, 0, 0);
                    break;
            }
            return 0;
        case wm::kNcHitTest:
            return ht::kClient;
        // Painting nothing still validates, or WM_PAINT would come back forever.
        case wm::kPaint:
            TakeUpdateRect(window);
            return 0;
        default:
            return 0;
    }
}

bool IsWindowAlive(WindowHandle window) {
    return sdl::FindWindowRecord(window) != nullptr;
}

void DestroyNativeWindow(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record || record->destroying) return;
    record->destroying = true;
    // Owned windows go first, as on Win32.
    std::vector<WindowHandle> owned;
    for (auto& [handle, other] : sdl::AllWindowRecords())
        if (other.owner == window) owned.push_back(handle);
    for (WindowHandle handle : owned) DestroyNativeWindow(handle);
    SDL_HideWindow(sdl::SdlWindowOf(window));
    sdl::ForgetInputOf(window);
    SendWindowMessage(window, wm::kDestroy, 0, 0);
    SendWindowMessage(window, wm::kNcDestroy, 0, 0);
    // Only this function erases records, and the flag keeps it from running
    // twice for one window: the record is still there.
    sdl::DestroySdlWindow(sdl::SdlWindowOf(window));
    sdl::EraseWindowRecord(window);
}

intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return 0;
    // The call may destroy the window: nothing of the record is used after it.
    WindowProcedure* procedure = record->procedure;
    return procedure->WindowProc(window, message, wParam, lParam);
}

uint32_t GetWindowStyle(WindowHandle window) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return 0;
    return record->style | (record->shown ? ws::kVisible : 0) |
           (record->minimized ? ws::kMinimize : 0) | (record->maximized ? ws::kMaximize : 0);
}

void SetWindowStyle(WindowHandle window, uint32_t style) {
    // Visibility and placement follow ShowNativeWindow only.
    if (sdl::WindowRecord* record = sdl::FindWindowRecord(window))
        record->style = style & ~kStateStyles;
}

}  // namespace platform
