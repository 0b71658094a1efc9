#pragma once
// Pieces the Win32 window files share: handle conversions and the bitmap
// header of the toolkit's pixels.
#include <windows.h>

#include "platform/Window.h"

namespace platform::win32 {

inline HWND ToHwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

inline WindowHandle ToHandle(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}

inline WindowRect ToWindowRect(const RECT& rect) {
    return WindowRect{rect.left, rect.top, rect.right, rect.bottom};
}

// 32-bit BGRA rows, top-down (negative height), as the toolkit's canvas
// keeps them.
inline BITMAPINFO TopDownBitmapInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace platform::win32
