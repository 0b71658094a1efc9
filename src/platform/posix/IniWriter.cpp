/*
 * Rewrites the raw bytes of an INI file to set one key in one section, leaving the other lines'
 * bytes as they were. The file is split on line feeds in its own encoding, which its byte-order
 * mark chooses (UTF-8 when there is none). Lines are decoded only to recognise headers and keys.
 * The new or replaced lines are encoded back in the file's encoding, with the line ending judged
 * from the first line, before all lines are joined with line feeds again.
 */
#include <cstdint>
#include <vector>

#include "platform/Text.h"
#include "platform/posix/IniFile.h"
#include "platform/posix/IniText.h"

namespace platform::ini {
namespace {

enum class Encoding { Utf8, Utf16Le, Utf16Be };

struct RawFile {
    Encoding encoding = Encoding::Utf8;
    std::string byteOrderMark;
    // The CR of a CRLF ending stays at the end of its line's bytes.
    std::vector<std::string> lines;  // raw bytes between line feeds
};

// This is the size of one code unit, which every scan steps by, so that a matched line feed or CR
// lies on a character boundary.
size_t UnitSize(Encoding encoding) {
    return encoding == Encoding::Utf8 ? 1 : 2;
}

std::string Encode(std::wstring_view text, Encoding encoding) {
    if (encoding == Encoding::Utf8) return ToUtf8(text);
    std::string bytes;
    auto put = [&](uint32_t unit) {
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        bytes += encoding == Encoding::Utf16Be ? hi : lo;
        bytes += encoding == Encoding::Utf16Be ? lo : hi;
    };
    for (wchar_t c : text) {
        auto code = static_cast<uint32_t>(c);
        // Only a 32-bit wchar_t reaches this branch. For example, U+1F600 becomes 0xF600, then
        // D83D and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
    }
    return bytes;
}

std::wstring DecodeLine(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::Utf8) return FromUtf8(bytes);
    return DecodeUtf16(bytes, encoding == Encoding::Utf16Be);
}

RawFile SplitLines(std::string_view bytes) {
    RawFile file;
    // The UTF-8 mark is tested before FF FE. A UTF-8 mark keeps the UTF-8 encoding but is kept so
    // that it is written back.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        file.byteOrderMark = bytes.substr(0, 3);
    } else if (bytes.substr(0, 2) == "\xFF\xFE") {
        file.encoding = Encoding::Utf16Le;
        file.byteOrderMark = bytes.substr(0, 2);
    } else if (bytes.substr(0, 2) == "\xFE\xFF") {
        file.encoding = Encoding::Utf16Be;
        file.byteOrderMark = bytes.substr(0, 2);
    }
    bytes.remove_prefix(file.byteOrderMark.size());
    const std::string lineFeed = Encode(L"\n", file.encoding);
    const size_t unit = UnitSize(file.encoding);
    // A UTF-16 file cut after an odd byte: that byte is no character to the reader, and lines
    // written after it would be one byte out of step, unreadable.
    bytes.remove_suffix(bytes.size() % unit);
    size_t start = 0;
    // The scan steps whole units, so in UTF-16 a 0x0A byte that is half of another character is
    // never taken for a line feed.
    for (size_t i = 0; i + unit <= bytes.size(); i += unit) {
        if (bytes.compare(i, unit, lineFeed) == 0) {
            file.lines.emplace_back(bytes.substr(start, i - start));
            start = i + unit;
        }
    }
    // The piece after the last line feed is always added, so there is at least one line; it is
    // empty when the bytes end with a line feed or are empty.
    file.lines.emplace_back(bytes.substr(start));
    return file;
}

}  // namespace

// Only the first header whose name matches is used, and within it only the first matching key is
// replaced; later duplicates are left as they are.
std::string SetValue(std::string_view bytes, std::wstring_view section, std::wstring_view key,
                     std::wstring_view value) {
    section = Trim(section);
    key = Trim(key);
    RawFile file = SplitLines(bytes);
    const std::string carriageReturn = Encode(L"\r", file.encoding);
    const size_t unit = UnitSize(file.encoding);
    auto endsWithCr = [&](const std::string& line) {
        return line.size() >= unit && line.compare(line.size() - unit, unit, carriageReturn) == 0;
    };
    // A file with no line feed yet, including an empty one (lines == {""}), gets CRLF; otherwise
    // the first line decides.
    const bool crlf = file.lines.size() == 1 || endsWithCr(file.lines.front());
    auto newLine = [&](std::wstring_view text) {
        return Encode(text, file.encoding) + (crlf ? carriageReturn : std::string());
    };
    const std::wstring entry = std::wstring(key) + L"=" + std::wstring(value);

    // The last line gets its line feed, so that lines can follow it.
    if (!file.lines.back().empty()) {
        // From here on the last line is empty, so the joined bytes end with a line feed.
        if (crlf && !endsWithCr(file.lines.back())) file.lines.back() += carriageReturn;
        file.lines.emplace_back();
    }

    // A value equal to the line count means that no matching header was found.
    size_t header = file.lines.size();
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const Line line = ReadLine(DecodeLine(file.lines[i], file.encoding));
        if (line.kind == Line::Kind::Header && SameName(line.name, section)) {
            header = i;
            break;
        }
    }
    if (header == file.lines.size()) {
        const size_t end = file.lines.size() - 1;
        // The new section goes before the final empty line. For example, "a=1\r\n" gives {"a=1\r",
        // "[S]\r", "k=v\r", ""}, which joins to "a=1\r\n[S]\r\nk=v\r\n".
        file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(end),
                          {newLine(L"[" + std::wstring(section) + L"]"), newLine(entry)});
    } else {
        // This tracks the last line of the section that is neither blank nor a header, so a new
        // key goes right after it, ahead of any blank lines before the next section.
        size_t lastEntry = header;
        bool replaced = false;
        for (size_t i = header + 1; i < file.lines.size(); ++i) {
            const Line line = ReadLine(DecodeLine(file.lines[i], file.encoding));
            if (line.kind == Line::Kind::Header) break;
            if (line.kind == Line::Kind::Blank) continue;
            if (SameName(line.name, key)) {
                // The replaced line keeps the CR it had, whatever the file's first line says.
                file.lines[i] = Encode(entry, file.encoding) +
                                (endsWithCr(file.lines[i]) ? carriageReturn : std::string());
                replaced = true;
                break;
            }
            lastEntry = i;
        }
        if (!replaced) {
            file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1),
                              newLine(entry));
        }
    }

    // The byte-order mark goes first, then the lines, joined by line feeds in the file's encoding.
    std::string out = file.byteOrderMark;
    const std::string lineFeed = Encode(L"\n", file.encoding);
    for (size_t i = 0; i < file.lines.size(); ++i) {
        if (i > 0) out += lineFeed;
        out += file.lines[i];
    }
    return out;
}

}  // namespace platform::ini
