#pragma once
#include <string>

namespace platform {

// Tells the user of a failure that ends the program: a modal system message
// box with the error icon on Win32, a line on standard error elsewhere.
void ShowErrorBox(const std::wstring& text, const std::wstring& caption);

}  // namespace platform
