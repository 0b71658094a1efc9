/*
 * Requests one WM_MOUSELEAVE for the window; the request ends with it and must be renewed.
 */
#include <windows.h>

#include "platform/Window.h"

namespace platform {

void TrackMouseLeave(WindowHandle window) {
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = reinterpret_cast<HWND>(window);
    ::TrackMouseEvent(&track);
}

}  // namespace platform
