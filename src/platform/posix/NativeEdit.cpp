// SDL has no edit box of the system's to lay over a window: the toolkit's
// edit field edits itself here.
#include "platform/NativeEdit.h"

namespace platform {

bool NativeEditBox::Available() {
    return false;
}

std::unique_ptr<NativeEditBox> NativeEditBox::Open(WindowHandle, const WindowRect&,
                                                   const NativeEditOptions&, NativeEditCallbacks) {
    return nullptr;
}

bool NativeEditBox::RouteParentMessage(WindowHandle, uint32_t, uintptr_t, intptr_t, intptr_t&) {
    return false;
}

}  // namespace platform
