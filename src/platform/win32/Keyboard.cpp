/*
 * Reads keyboard state and the clipboard's Unicode text.
 */
#include <windows.h>

#include "platform/Keyboard.h"

namespace platform {

bool IsShiftKeyDown() {
    // The high bit of the returned SHORT is set while the key is down, which makes it negative.
    return ::GetKeyState(VK_SHIFT) < 0;
}

std::wstring ClipboardText() {
    std::wstring text;
    // Yields an empty string when the clipboard is unavailable or holds no Unicode text.
    if (!::OpenClipboard(nullptr)) return text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = chars;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

}  // namespace platform
