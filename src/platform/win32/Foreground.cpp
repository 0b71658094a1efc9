/*
 * Asks the system to make the given window the foreground window.
 */
#include "platform/Foreground.h"
#include "WindowHandles.h"

namespace platform {

void BringToForeground(WindowHandle window) {
    SetForegroundWindow(win32::ToHwnd(window));
}

}  // namespace platform
