#pragma once
// The records that two window messages point to, for windows that draw their
// whole area themselves. Only Win32 sends these messages.
#include <cstdint>

#include "platform/Window.h"

namespace platform {

// WM_GETMINMAXINFO: a maximised window covers the work area of its monitor;
// it cannot be tracked smaller than the minimum (0 keeps the system's).
void FillMinMaxInfo(WindowHandle window, intptr_t lParam, int minTrackWidth, int minTrackHeight);
// WM_NCCALCSIZE of a maximised window: the proposed client rectangle takes the
// size of the work area of the window's monitor.
void FitProposedRectToWorkArea(WindowHandle window, intptr_t lParam);

}  // namespace platform
