#pragma once
// The keyboard and clipboard state an edit field asks about.
#include <string>

namespace platform {

bool IsShiftKeyDown();
// The text on the clipboard; empty when it holds none.
std::wstring ClipboardText();

}  // namespace platform
