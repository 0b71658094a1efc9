/*
 * Shows an error as one UTF-8 line on standard error, caption first, then the text.
 */
#include <cstdio>

#include "platform/ErrorBox.h"
#include "platform/Text.h"

namespace platform {

void ShowErrorBox(const std::wstring& text, const std::wstring& caption) {
    std::fprintf(stderr, "%s: %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
}

}  // namespace platform
