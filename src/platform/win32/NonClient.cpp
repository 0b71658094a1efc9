/*
 * Serves two non-client messages so a window fits the work area of its nearest monitor.
 * FillMinMaxInfo answers WM_GETMINMAXINFO and FitProposedRectToWorkArea answers WM_NCCALCSIZE;
 * each looks up the monitor afresh.
 */
#include <windows.h>

#include "platform/NonClient.h"

namespace platform {
namespace {

// The nearest monitor is used, so a window lying off every screen still gets one.
MONITORINFO MonitorOf(WindowHandle window) {
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    ::GetMonitorInfoW(::MonitorFromWindow(reinterpret_cast<HWND>(window), MONITOR_DEFAULTTONEAREST),
                      &info);
    return info;
}

}  // namespace

void FillMinMaxInfo(WindowHandle window, intptr_t lParam, int minTrackWidth, int minTrackHeight) {
    const MONITORINFO monitor = MonitorOf(window);
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // The maximised position is relative to the monitor's origin: a work area starting 40 pixels
    // below the monitor's top gives y = 40.
    info->ptMaxPosition = {monitor.rcWork.left - monitor.rcMonitor.left,
                           monitor.rcWork.top - monitor.rcMonitor.top};
    // Maximised size is the work area's size, so the taskbar stays visible.
    info->ptMaxSize = {monitor.rcWork.right - monitor.rcWork.left,
                       monitor.rcWork.bottom - monitor.rcWork.top};
    // Zero or negative minimums leave the system's default tracking size.
    if (minTrackWidth > 0) info->ptMinTrackSize.x = minTrackWidth;
    if (minTrackHeight > 0) info->ptMinTrackSize.y = minTrackHeight;
}

void FitProposedRectToWorkArea(WindowHandle window, intptr_t lParam) {
    const MONITORINFO monitor = MonitorOf(window);
    RECT& proposed = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
    // Only the size changes: left and top stay, and width and height become the work area's.
    proposed.right = proposed.left + (monitor.rcWork.right - monitor.rcWork.left);
    proposed.bottom = proposed.top + (monitor.rcWork.bottom - monitor.rcWork.top);
}

}  // namespace platform
