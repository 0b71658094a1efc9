// Without a screen-reader bridge here, nothing asks for a window's content and
// nothing listens to its events; the tools read the content directly.
#include "platform/Accessibility.h"

namespace platform {

bool AnswerAccessibleRequest(WindowHandle, uintptr_t, intptr_t, AccessibleContent&, intptr_t&) {
    return false;
}

void DisconnectAccessible(WindowHandle) {}

void NotifyAccessible(WindowHandle, AccessibleEvent, int) {}

}  // namespace platform
