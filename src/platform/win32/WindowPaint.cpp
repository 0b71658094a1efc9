// Painting: the update area, pixels to and from the screen, the window's
// shape and its icons.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/win32/WindowHandles.h"

namespace platform {
namespace {

using win32::ToHwnd;
using win32::TopDownBitmapInfo;
using win32::ToWindowRect;

WindowRect Intersect(const WindowRect& area, int width, int height) {
    return WindowRect{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width),
                      std::min(area.bottom, height)};
}

// Icons live as long as the process: a window holds on to the icon it was
// given without owning it, and each resource at each size is loaded once.
HICON LoadIconResource(unsigned resourceId, int width, int height) {
    static std::mutex mutex;
    static std::map<std::tuple<unsigned, int, int>, HICON> icons;
    std::lock_guard<std::mutex> lock(mutex);
    const auto key = std::make_tuple(resourceId, width, height);
    auto found = icons.find(key);
    if (found != icons.end()) return found->second;
    auto* icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId),
                                      IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
    if (icon) icons.emplace(key, icon);
    return icon;
}

void SetIcon(HWND hwnd, WPARAM kind, unsigned resourceId, int widthMetric, int heightMetric) {
    const HICON icon =
        LoadIconResource(resourceId, GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric));
    if (icon) SendMessageW(hwnd, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

void InvalidateWindow(WindowHandle window, const WindowRect* rect) {
    if (!rect) {
        InvalidateRect(ToHwnd(window), nullptr, FALSE);
        return;
    }
    const RECT area{rect->left, rect->top, rect->right, rect->bottom};
    InvalidateRect(ToHwnd(window), &area, FALSE);
}

// BeginPaint rather than ValidateRect: it also sends the WM_NCPAINT and
// WM_ERASEBKGND still pending, as the system expects of a WM_PAINT handler.
WindowRect TakeUpdateRect(WindowHandle window) {
    PAINTSTRUCT paint{};
    if (!BeginPaint(ToHwnd(window), &paint)) return WindowRect{};
    EndPaint(ToHwnd(window), &paint);
    return ToWindowRect(paint.rcPaint);
}

void PresentPixels(WindowHandle window, const uint32_t* pixels, int width, int height,
                   const WindowRect& area) {
    const WindowRect copied = Intersect(area, width, height);
    if (copied.Width() <= 0 || copied.Height() <= 0) return;
    // The header describes only the rows of the area, starting at its first
    // one, so that the source rows need no bottom-up arithmetic.
    const BITMAPINFO info = TopDownBitmapInfo(width, copied.Height());
    const uint32_t* firstRow = pixels + static_cast<size_t>(copied.top) * width;
    const HDC dc = GetDC(ToHwnd(window));
    if (!dc) return;
    SetDIBitsToDevice(dc, copied.left, copied.top, copied.Width(), copied.Height(), copied.left, 0,
                      0, copied.Height(), firstRow, &info, DIB_RGB_COLORS);
    ReleaseDC(ToHwnd(window), dc);
}

std::vector<uint32_t> ReadPresentedPixels(WindowHandle window, int& width, int& height) {
    const WindowRect client = GetClientRectangle(window);
    width = client.Width();
    height = client.Height();
    std::vector<uint32_t> pixels;
    if (width <= 0 || height <= 0) return pixels;
    const HWND hwnd = ToHwnd(window);
    const HDC windowDc = GetDC(hwnd);
    const HDC memoryDc = CreateCompatibleDC(windowDc);
    const BITMAPINFO info = TopDownBitmapInfo(width, height);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        const HGDIOBJ previous = SelectObject(memoryDc, bitmap);
        BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
        GdiFlush();
        pixels.resize(static_cast<size_t>(width) * height);
        std::memcpy(pixels.data(), bits, pixels.size() * sizeof(uint32_t));
        // The screen has no alpha; what it shows is opaque.
        for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
        SelectObject(memoryDc, previous);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(hwnd, windowDc);
    if (pixels.empty()) width = height = 0;
    return pixels;
}

void SetRoundRegion(WindowHandle window, int width, int height, int cx, int cy) {
    if (cx == 0 && cy == 0) {
        SetWindowRgn(ToHwnd(window), nullptr, TRUE);
        return;
    }
    const HRGN region = CreateRoundRectRgn(0, 0, width + 1, height + 1, cx, cy);
    // The window owns the region once it has accepted it.
    if (region && !SetWindowRgn(ToHwnd(window), region, TRUE)) DeleteObject(region);
}

void SetWindowIconResource(WindowHandle window, unsigned resourceId) {
    SetIcon(ToHwnd(window), ICON_BIG, resourceId, SM_CXICON, SM_CYICON);
    SetIcon(ToHwnd(window), ICON_SMALL, resourceId, SM_CXSMICON, SM_CYSMICON);
}

}  // namespace platform
