/*
 * Decodes ANSI text with the UTF-8 decoder, so the ANSI code page here is UTF-8.
 */
#include "platform/AnsiText.h"
#include "platform/Text.h"

namespace platform {

std::wstring FromAnsiCodePage(std::string_view text) {
    return ::platform::FromUtf8(text);
}

}  // namespace platform
