/*
 * Turns INI file bytes into sections of keys. DecodeFile picks the encoding from the byte-order
 * mark, Parse cuts the text into lines and classes each one with ReadLine, and Find looks a key up
 * in the result. Nothing is kept between calls, so the profile functions decode and parse the
 * whole file on each lookup.
 */
#include "platform/ini/IniFile.h"

#include "platform/Text.h"
#include "platform/ini/IniText.h"

namespace platform::ini {

std::wstring DecodeFile(std::string_view bytes) {
    // The mark is dropped before decoding, so it never becomes part of the first line's text.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return FromUtf8(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE") return DecodeUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF") return DecodeUtf16(bytes.substr(2), true);
    return FromUtf8(bytes);
}

Document Parse(std::wstring_view text) {
    Document document;
    document.sections.push_back({});  // keys before the first header
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        // For CR LF this steps onto the LF, which yields an empty line: "a\r\nb" reads as "a", ""
        // and "b", and the empty one is blank to ReadLine.
        start = end + 1;

        Line read = ReadLine(line);
        if (read.kind == Line::Kind::Header) {
            // A header without a name ends the section before it but opens
            // none that a lookup finds.
            Section section;
            if (!read.name.empty()) section.name = std::move(read.name);
            document.sections.push_back(std::move(section));
        } else if (read.kind == Line::Kind::Key) {
            document.sections.back().keys.push_back({std::move(read.name), std::move(read.value)});
        }
    }
    return document;
}

const Key* Find(const Document& document, std::wstring_view section, std::wstring_view key) {
    section = Trim(section);
    key = Trim(key);
    for (const Section& candidate : document.sections) {
        // Unnamed sections are skipped here, so the keys before the first header can never be
        // found.
        if (!candidate.name || !SameName(*candidate.name, section)) continue;
        for (const Key& entry : candidate.keys) {
            if (SameName(entry.name, key)) return &entry;
        }
        return nullptr;  // a repeated section is not searched
    }
    return nullptr;
}

}  // namespace platform::ini
