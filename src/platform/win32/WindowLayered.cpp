// The layered popup that draws the window shadow. UpdateLayeredWindow is
// looked up at run time: where user32 lacks it there is no shadow, and the
// program still starts.
#include <cstring>

#include "platform/win32/WindowHandles.h"

namespace platform {
namespace {

using win32::ToHandle;
using win32::ToHwnd;
using win32::TopDownBitmapInfo;

using UpdateLayeredWindowFunction = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                                  BLENDFUNCTION*, DWORD);

constexpr wchar_t kShadowClass[] = L"SkinShadowWnd";

// The shadow must never take activation from the window it belongs to.
LRESULT CALLBACK ShadowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

UpdateLayeredWindowFunction FindUpdateLayeredWindow() {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    const FARPROC found = GetProcAddress(user32, "UpdateLayeredWindow");
    // Copied rather than cast: the two function pointer types differ, and the
    // bits are what GetProcAddress promises.
    UpdateLayeredWindowFunction function = nullptr;
    static_assert(sizeof(function) == sizeof(found));
    std::memcpy(&function, &found, sizeof(function));
    return function;
}

bool RegisterShadowClass() {
    WNDCLASSW description{};
    description.style = CS_HREDRAW | CS_VREDRAW;
    description.lpfnWndProc = ShadowProcedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.lpszClassName = kShadowClass;
    return RegisterClassW(&description) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Looked up and registered once per process; null when layered windows are
// not available.
UpdateLayeredWindowFunction LayeredSupport() {
    static const UpdateLayeredWindowFunction function = [] {
        UpdateLayeredWindowFunction found = FindUpdateLayeredWindow();
        return found && RegisterShadowClass() ? found : nullptr;
    }();
    return function;
}

}  // namespace

WindowHandle CreateLayeredPopup(WindowHandle owner) {
    if (!LayeredSupport()) return 0;
    const HWND popup =
        CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClass, nullptr, WS_POPUPWINDOW, 0,
                        0, 0, 0, ToHwnd(owner), nullptr, GetModuleHandleW(nullptr), nullptr);
    return ToHandle(popup);
}

bool UpdateLayeredPopup(WindowHandle popup, int x, int y, const uint32_t* pixels, int width,
                        int height) {
    const UpdateLayeredWindowFunction update = LayeredSupport();
    if (!update || width <= 0 || height <= 0) return false;
    const HDC screenDc = GetDC(nullptr);
    const HDC memoryDc = CreateCompatibleDC(screenDc);
    const BITMAPINFO info = TopDownBitmapInfo(width, height);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screenDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool updated = false;
    if (bitmap && bits) {
        std::memcpy(bits, pixels, static_cast<size_t>(width) * height * sizeof(uint32_t));
        const HGDIOBJ previous = SelectObject(memoryDc, bitmap);
        POINT position{x, y};
        SIZE size{width, height};
        POINT origin{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        updated = update(ToHwnd(popup), screenDc, &position, &size, memoryDc, &origin, 0, &blend,
                         ULW_ALPHA) != FALSE;
        SelectObject(memoryDc, previous);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(nullptr, screenDc);
    if (updated && !IsWindowVisible(ToHwnd(popup))) ShowWindow(ToHwnd(popup), SW_SHOWNA);
    return updated;
}

}  // namespace platform
