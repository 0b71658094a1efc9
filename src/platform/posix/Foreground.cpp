#include "platform/Foreground.h"

namespace platform {

// Raising the window and giving it the focus is all SDL can do.
void BringToForeground(WindowHandle window) {
    FocusWindow(window);
}

}  // namespace platform
