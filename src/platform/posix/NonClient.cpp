#include "platform/NonClient.h"

namespace platform {

// No system here sends the messages these records belong to.
void FillMinMaxInfo(WindowHandle, intptr_t, int, int) {}
void FitProposedRectToWorkArea(WindowHandle, intptr_t) {}

}  // namespace platform
