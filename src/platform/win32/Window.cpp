// Window creation, the procedure that hands messages to the toolkit's object,
// the message loop and timers.
#include "platform/win32/WindowHandles.h"

namespace platform {
namespace {

using win32::ToHandle;
using win32::ToHwnd;

constexpr int kFallbackWidth = 640;
constexpr int kFallbackHeight = 480;

WindowProcedure* StoredProcedure(HWND hwnd) {
    return reinterpret_cast<WindowProcedure*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The object comes with WM_NCCREATE and is forgotten after WM_NCDESTROY, so
// that a message arriving while the window dies never reaches an object its
// owner may already have deleted.
LRESULT CALLBACK RouteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    WindowProcedure* procedure = StoredProcedure(hwnd);
    if (!procedure) return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = procedure->WindowProc(ToHandle(hwnd), message, wParam, lParam);
    if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return result;
}

bool RegisterWindowClass(const WindowClass& windowClass, HINSTANCE instance) {
    WNDCLASSW description{};
    description.style = windowClass.style;
    description.lpfnWndProc = RouteMessage;
    description.hInstance = instance;
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.lpszClassName = windowClass.name.c_str();
    return RegisterClassW(&description) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool IsOverlapped(uint32_t style) {
    return (style & (WS_POPUP | WS_CHILD)) == 0;
}

// Win32 chooses a size only for an overlapped window whose width it is left;
// a popup would come out empty, so it gets the size other systems give.
void FillDefaultSize(const CreateParams& params, int& width, int& height) {
    width = params.width;
    height = params.height;
    if (IsOverlapped(params.style) && width == kUseDefault) return;
    if (width == kUseDefault) width = kFallbackWidth;
    if (height == kUseDefault) height = kFallbackHeight;
}

}  // namespace

WindowHandle CreateNativeWindow(const WindowClass& windowClass, const CreateParams& params,
                                WindowProcedure* procedure) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterWindowClass(windowClass, instance)) return 0;
    int width = 0;
    int height = 0;
    FillDefaultSize(params, width, height);
    const HWND hwnd = CreateWindowExW(params.exStyle, windowClass.name.c_str(),
                                      params.title.c_str(), params.style, params.x, params.y, width,
                                      height, ToHwnd(params.owner), nullptr, instance, procedure);
    return ToHandle(hwnd);
}

intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
    return DefWindowProcW(ToHwnd(window), message, wParam, lParam);
}

bool IsWindowAlive(WindowHandle window) {
    return window != 0 && IsWindow(ToHwnd(window));
}

void DestroyNativeWindow(WindowHandle window) {
    DestroyWindow(ToHwnd(window));
}

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PostMessageW(ToHwnd(window), message, wParam, lParam) != FALSE;
}

intptr_t SendWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) {
    return SendMessageW(ToHwnd(window), message, wParam, lParam);
}

bool GetNextMessage(QueuedMessage& message) {
    MSG msg{};
    // -1 (an error, which a loop without a window filter does not meet) ends
    // the loop like WM_QUIT rather than spinning on it.
    const BOOL result = GetMessageW(&msg, nullptr, 0, 0);
    if (result == -1) msg.message = WM_QUIT;
    message.window = ToHandle(msg.hwnd);
    message.message = msg.message;
    message.wParam = msg.wParam;
    message.lParam = msg.lParam;
    return result > 0;
}

void TranslateAndDispatch(const QueuedMessage& message) {
    MSG msg{};
    msg.hwnd = ToHwnd(message.window);
    msg.message = message.message;
    msg.wParam = message.wParam;
    msg.lParam = message.lParam;
    msg.time = static_cast<DWORD>(GetMessageTime());
    const DWORD position = GetMessagePos();
    msg.pt = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void PostQuit(int exitCode) {
    PostQuitMessage(exitCode);
}

bool SetWindowTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    return SetTimer(ToHwnd(window), id, periodMs, nullptr) != 0;
}

bool KillWindowTimer(WindowHandle window, uintptr_t id) {
    return KillTimer(ToHwnd(window), id) != FALSE;
}

}  // namespace platform
