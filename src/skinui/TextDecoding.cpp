/*
 * Turns a skin file's raw bytes into wide text, chosen by an encoding code: 0 is UTF-8, 1 is
 * UTF-16 with a byte-order mark, and 2 is the ANSI code page. Any other code, or UTF-16 without a
 * mark, yields no value.
 */
#include "skinui/TextDecoding.h"

#include <string_view>

#include "platform/AnsiText.h"
#include "platform/Text.h"

namespace SkinUI {
namespace {

std::wstring FromUtf16(const std::vector<uint8_t>& bytes, bool bigEndian) {
    std::wstring text;
    // Reading starts at byte 2, past the mark, and a trailing odd byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t unit = bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
        if constexpr (sizeof(wchar_t) == 4) {
            // Pairs become one character here; a lone half stays as it is.
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
                char32_t low = bigEndian ? (bytes[i + 2] << 8 | bytes[i + 3])
                                         : (bytes[i + 3] << 8 | bytes[i + 2]);
                if (low >= 0xDC00 && low < 0xE000) {
                    // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600. i then also skips the two bytes of the low half.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

}  // namespace

std::optional<std::wstring> DecodeSkinText(const std::vector<uint8_t>& bytes, int encoding) {
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (encoding) {
        case 0:
            // A leading UTF-8 byte-order mark is dropped before conversion.
            if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
            return platform::FromUtf8(raw);
        case 1:
            if (raw.starts_with("\xFF\xFE")) return FromUtf16(bytes, false);
            if (raw.starts_with("\xFE\xFF")) return FromUtf16(bytes, true);
            return std::nullopt;
        case 2:
            return platform::FromAnsiCodePage(raw);
        default:
            return std::nullopt;
    }
}

}  // namespace SkinUI
