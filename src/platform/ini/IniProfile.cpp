#include <cstdint>

#include "platform/ini/IniFile.h"

namespace platform::ini {
namespace {

// One pair of matching quotes around the whole value is removed when the rest
// of the value (closing quote included) fits the buffer; a value that must be
// cut keeps its first bufferSize - 1 characters after the opening quote, as
// the Win32 functions do.
std::wstring CopyValue(std::wstring_view text, size_t bufferSize) {
    bool quoted = false;
    if (text.size() >= 2 && (text.front() == L'"' || text.front() == L'\'') &&
        text.back() == text.front()) {
        quoted = true;
        text.remove_prefix(1);
    }
    std::wstring copy(text.substr(0, bufferSize - 1));
    if (quoted && bufferSize >= text.size() && !copy.empty()) copy.pop_back();
    return copy;
}

// Counterpart of RtlUnicodeStringToInteger with base 0, which the Win32
// function uses: 32-bit wrap-around, digits up to the first other character.
int ParseProfileInteger(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] <= L' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    uint32_t base = 10;
    if (i + 1 < text.size() && text[i] == L'0') {
        wchar_t marker = text[i + 1];
        base = marker == L'x' ? 16 : marker == L'o' ? 8 : marker == L'b' ? 2 : 10;
        if (base != 10) i += 2;
    }
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        uint32_t digit = c >= L'0' && c <= L'9'   ? c - L'0'
                         : c >= L'a' && c <= L'z' ? c - L'a' + 10
                         : c >= L'A' && c <= L'Z' ? c - L'A' + 10
                                                  : 99;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return static_cast<int>(negative ? 0u - value : value);
}

}  // namespace

std::wstring ProfileString(const std::optional<std::string>& bytes, std::wstring_view section,
                           std::wstring_view key, std::wstring_view defaultValue,
                           size_t bufferSize) {
    if (bufferSize == 0) return {};
    if (bytes) {
        const Document document = Parse(DecodeFile(*bytes));
        const Key* found = Find(document, section, key);
        if (found && found->value) return CopyValue(*found->value, bufferSize);
    }
    while (!defaultValue.empty() && defaultValue.back() == L' ') defaultValue.remove_suffix(1);
    return std::wstring(defaultValue.substr(0, bufferSize - 1));
}

int ProfileInt(const std::optional<std::string>& bytes, std::wstring_view section,
               std::wstring_view key, int defaultValue) {
    const std::wstring text = ProfileString(bytes, section, key, L"", 30);
    return text.empty() ? defaultValue : ParseProfileInteger(text);
}

}  // namespace platform::ini
