/*
 * Converts between bytes in a numbered code page and wide text. The ANSI and UTF-8 code page
 * numbers go straight through the UTF-8 helpers. Any other number opens an iconv conversion for
 * that one call: code page 936 takes its own byte-by-byte decoder and encoder, and the rest
 * convert unit by unit, putting U+FFFD in place of each undecodable byte and "?" in place of each
 * unencodable wide character.
 */
#include "platform/CodePage.h"

#include <memory>

#include "platform/Text.h"
#include "platform/posix/CodePage936.h"
#include "platform/posix/Iconv.h"

namespace platform {
namespace {

bool IsUtf8(unsigned codePage) {
    return codePage == kAnsiCodePage || codePage == kUtf8CodePage;
}

constexpr unsigned kSimplifiedChinese = 936;

}  // namespace

std::optional<std::wstring> DecodeCodePage(std::string_view text, unsigned codePage) {
    if (IsUtf8(codePage)) return FromUtf8(text);
    std::unique_ptr<IconvConverter> converter = OpenCodePage(codePage, true);
    if (!converter) return std::nullopt;
    if (codePage == kSimplifiedChinese) return Decode936(text, *converter);
    const wchar_t replacement = L'\xFFFD';
    std::string out;
    // The replacement is the in-memory bytes of one wchar_t, since the output is read back as wide
    // text. A unit size of 1 skips a single input byte per failure.
    if (!ConvertSkipping(*converter, text, 1,
                         {reinterpret_cast<const char*>(&replacement), sizeof replacement}, out)) {
        return std::nullopt;
    }
    return std::wstring(reinterpret_cast<const wchar_t*>(out.data()), out.size() / sizeof(wchar_t));
}

std::optional<std::string> EncodeCodePage(std::wstring_view text, unsigned codePage) {
    if (IsUtf8(codePage)) return ToUtf8(text);
    std::unique_ptr<IconvConverter> converter = OpenCodePage(codePage, false);
    if (!converter) return std::nullopt;
    if (codePage == kSimplifiedChinese) return Encode936(text, *converter);
    std::string out;
    if (!ConvertSkipping(
            *converter, {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)},
            sizeof(wchar_t), "?", out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace platform
