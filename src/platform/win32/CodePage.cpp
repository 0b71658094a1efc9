#include <windows.h>

#include "platform/CodePage.h"

namespace platform {

std::optional<std::wstring> DecodeCodePage(std::string_view text, unsigned codePage) {
    if (text.empty()) {
        if (!IsValidCodePage(codePage) && codePage != CP_ACP) return std::nullopt;
        return std::wstring();
    }
    const int length = static_cast<int>(text.size());
    int size = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring out(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(codePage, 0, text.data(), length, out.data(), size) != size) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> EncodeCodePage(std::wstring_view text, unsigned codePage) {
    if (text.empty()) {
        if (!IsValidCodePage(codePage) && codePage != CP_ACP) return std::nullopt;
        return std::string();
    }
    const int length = static_cast<int>(text.size());
    // Without WC_NO_BEST_FIT_CHARS Windows writes a look-alike for some
    // characters the code page lacks ("2" for "\u00b2", "/" for "\u2215", a
    // compatibility ideograph as its unified form), which can make one file
    // name another; "?" is what a lacking character becomes here. UTF-8 and a
    // few other code pages refuse the flag and have nothing to fit.
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    int size =
        WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0 && GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;
        size =
            WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    }
    if (size <= 0) return std::nullopt;
    std::string out(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(codePage, flags, text.data(), length, out.data(), size, nullptr,
                            nullptr) != size) {
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
