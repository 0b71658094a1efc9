#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/Text.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/IniText.h"

namespace platform::ini {
namespace {

enum class Encoding { Utf8, Utf16Le, Utf16Be };

// A line's own bytes and the bytes that end it: CR LF, LF, CR, or none for
// the last line of a file that does not end with a line end.
struct RawLine {
    std::string text;
    std::string end;
};

struct RawFile {
    Encoding encoding = Encoding::Utf8;
    std::string byteOrderMark;
    std::vector<RawLine> lines;
};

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

// Splits where the reader's lines end (IniFile.h), keeping every byte.
RawFile SplitLines(std::string_view bytes) {
    RawFile file;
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
    const std::string carriageReturn = Encode(L"\r", file.encoding);
    const size_t unit = UnitSize(file.encoding);
    // A UTF-16 file cut after an odd byte: that byte is no character to the reader, and lines
    // written after it would be one byte out of step, unreadable.
    bytes.remove_suffix(bytes.size() % unit);
    auto isUnit = [&](size_t at, const std::string& what) {
        return at + unit <= bytes.size() && bytes.compare(at, unit, what) == 0;
    };
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); i += unit) {
        size_t endLength = 0;
        if (isUnit(i, lineFeed)) {
            endLength = unit;
        } else if (isUnit(i, carriageReturn)) {
            endLength = isUnit(i + unit, lineFeed) ? 2 * unit : unit;
        }
        if (endLength == 0) continue;
        file.lines.push_back(
            {std::string(bytes.substr(start, i - start)), std::string(bytes.substr(i, endLength))});
        start = i + endLength;
        i += endLength - unit;
    }
    if (start < bytes.size()) file.lines.push_back({std::string(bytes.substr(start)), {}});
    return file;
}

}  // namespace

std::string SetValue(std::string_view bytes, std::wstring_view section, std::wstring_view key,
                     std::wstring_view value) {
    section = Trim(section);
    key = Trim(key);
    RawFile file = SplitLines(bytes);
    // New lines end as the file's first line does; those of a new file with CR LF.
    const std::string lineEnd = !file.lines.empty() && !file.lines.front().end.empty()
                                    ? file.lines.front().end
                                    : Encode(L"\r\n", file.encoding);
    auto newLine = [&](std::wstring_view text) {
        return RawLine{Encode(text, file.encoding), lineEnd};
    };
    auto read = [&](const RawLine& line) { return ReadLine(DecodeLine(line.text, file.encoding)); };
    const std::wstring entry = std::wstring(key) + L"=" + std::wstring(value);

    // The last line gets its line end, so that lines can follow it.
    if (!file.lines.empty() && file.lines.back().end.empty()) file.lines.back().end = lineEnd;

    auto header = std::find_if(file.lines.begin(), file.lines.end(), [&](const RawLine& line) {
        const Line parsed = read(line);
        return parsed.kind == Line::Kind::Header && !parsed.name.empty() &&
               SameName(parsed.name, section);
    });
    if (header == file.lines.end()) {
        file.lines.push_back(newLine(L"[" + std::wstring(section) + L"]"));
        file.lines.push_back(newLine(entry));
    } else {
        auto lastEntry = header;
        auto match = file.lines.end();
        for (auto line = std::next(header); line != file.lines.end(); ++line) {
            const Line parsed = read(*line);
            if (parsed.kind == Line::Kind::Header) break;
            if (parsed.kind == Line::Kind::Blank) continue;
            if (SameName(parsed.name, key)) {
                match = line;
                break;
            }
            lastEntry = line;
        }
        if (match != file.lines.end()) {
            match->text = Encode(entry, file.encoding);
        } else {
            file.lines.insert(std::next(lastEntry), newLine(entry));
        }
    }

    std::string out = file.byteOrderMark;
    for (const RawLine& line : file.lines) out += line.text + line.end;
    return out;
}

}  // namespace platform::ini
