#pragma once
#include "platform/Window.h"

namespace platform {

// Brings the window to the front and activates it (Win32: SetForegroundWindow,
// which the system may refuse to a program the user is not working with).
void BringToForeground(WindowHandle window);

}  // namespace platform
