/*
 * Shows the text in a modal error box that has no owner window and only an OK button, and returns
 * once it is dismissed.
 */
#include <windows.h>

#include "platform/ErrorBox.h"

namespace platform {

void ShowErrorBox(const std::wstring& text, const std::wstring& caption) {
    ::MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_ICONERROR | MB_OK);
}

}  // namespace platform
