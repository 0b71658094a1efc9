/*
 * Decodes and encodes code page 936 one byte or byte pair at a time around iconv's GBK. ASCII
 * passes through, and 0x80 and 0xFF map to fixed characters. Double-byte codes in the user-defined
 * areas or the unassigned runs map to private-use characters by arithmetic over the two tables,
 * and only the remaining pairs or characters go to iconv, one at a time. FromPrivateUse walks the
 * same tables in the same order as PrivateUse, so each reverses the other's numbering; changing
 * either table changes both directions.
 */
#include "platform/posix/CodePage936.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {
namespace {

// The double-byte codes GBK leaves unassigned, in order; Windows gives them
// the private-use characters from U+E766 on.
struct Run {
    uint16_t first;
    uint16_t last;
};
constexpr Run kUnassigned[] = {
    {0xA2AB, 0xA2B0}, {0xA2E3, 0xA2E4}, {0xA2EF, 0xA2F0}, {0xA2FD, 0xA2FE}, {0xA4F4, 0xA4FE},
    {0xA5F7, 0xA5FE}, {0xA6B9, 0xA6C0}, {0xA6D9, 0xA6DF}, {0xA6EC, 0xA6ED}, {0xA6F3, 0xA6F3},
    {0xA6F6, 0xA6FE}, {0xA7C2, 0xA7D0}, {0xA7F2, 0xA7FE}, {0xA896, 0xA8A0}, {0xA8BC, 0xA8BC},
    {0xA8BF, 0xA8BF}, {0xA8C1, 0xA8C4}, {0xA8EA, 0xA8FE}, {0xA958, 0xA958}, {0xA95B, 0xA95B},
    {0xA95D, 0xA95F}, {0xA989, 0xA995}, {0xA997, 0xA9A3}, {0xA9F0, 0xA9FE}, {0xD7FA, 0xD7FE},
    {0xFE50, 0xFE7E}, {0xFE80, 0xFEA0}};
// The first unassigned run starts here, and each later run continues where the one before it
// ended, in table order.
constexpr char32_t kFirstUnassigned = 0xE766;

// The user-defined areas and the private-use characters they map to: rows of
// lead bytes, each with a range of trail bytes (without 0x7F).
struct Area {
    unsigned firstLead, lastLead, firstTrail, lastTrail;
    char32_t first;
};
// The areas number consecutively: 0xAA-0xAF has 6 rows of 94, giving U+E000..U+E233; 0xF8-0xFE has
// 7 rows of 94, giving U+E234..U+E4C5; 0xA1-0xA7 has 7 rows of 96, giving U+E4C6..U+E765, which
// ends just before kFirstUnassigned.
constexpr Area kUserDefined[] = {{0xAA, 0xAF, 0xA1, 0xFE, 0xE000},
                                 {0xF8, 0xFE, 0xA1, 0xFE, 0xE234},
                                 {0xA1, 0xA7, 0x40, 0xA0, 0xE4C6}};

constexpr char kDefault = '?';
constexpr char32_t kEuro = 0x20AC;
constexpr char32_t kByteFF = 0xF8F5;  // 0xFF, which starts nothing, has a character of its own

bool IsLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool IsTrail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// A trail byte's place in its row, 0x7F not counted.
unsigned TrailIndex(unsigned trail, unsigned firstTrail) {
    // Only a row that starts below 0x7F can pass it. For example, trail 0x80 with first trail 0x40
    // gives 0x80 - 0x40 - 1 = 63.
    return trail - firstTrail - (firstTrail < 0x7F && trail > 0x7F ? 1 : 0);
}

std::optional<char32_t> PrivateUse(unsigned code) {
    const unsigned lead = code >> 8, trail = code & 0xFF;
    for (const Area& area : kUserDefined) {
        if (lead < area.firstLead || lead > area.lastLead || trail < area.firstTrail ||
            trail > area.lastTrail || trail == 0x7F) {
            continue;
        }
        // For example, rows with trails 0xA1-0xFE hold 94 codes, and rows with trails 0x40-0xA0
        // hold 96.
        const unsigned rowSize = TrailIndex(area.lastTrail, area.firstTrail) + 1;
        // For example, 0xABA1 lies in the first area, row 1, place 0, so it maps to 0xE000 + 94 =
        // U+E05E.
        return area.first + (lead - area.firstLead) * rowSize + TrailIndex(trail, area.firstTrail);
    }
    // The areas are checked first; failing them, runs count on from U+E766. For example, 0xA2E3
    // follows the six codes of 0xA2AB-0xA2B0, so it maps to U+E76C.
    char32_t next = kFirstUnassigned;
    for (const Run& run : kUnassigned) {
        if (code >= run.first && code <= run.last) return next + (code - run.first);
        next += run.last - run.first + 1u;
    }
    return std::nullopt;
}

std::optional<unsigned> FromPrivateUse(char32_t c) {
    for (const Area& area : kUserDefined) {
        const unsigned rowSize = TrailIndex(area.lastTrail, area.firstTrail) + 1;
        const unsigned rows = area.lastLead - area.firstLead + 1;
        // The area covers rows times rowSize characters from its first one.
        if (c < area.first || c >= area.first + rows * rowSize) continue;
        const unsigned index = c - area.first;
        unsigned trail = area.firstTrail + index % rowSize;
        // This steps over 0x7F as TrailIndex left it out. For example, index 63 in the third area
        // gives 0x40 + 63 = 0x7F, which becomes 0x80.
        if (area.firstTrail < 0x7F && trail >= 0x7F) ++trail;
        return (area.firstLead + index / rowSize) << 8 | trail;
    }
    char32_t next = kFirstUnassigned;
    for (const Run& run : kUnassigned) {
        const unsigned size = run.last - run.first + 1u;
        if (c >= next && c < next + size) return run.first + (c - next);
        next += size;
    }
    return std::nullopt;
}

// The character of a lead byte and the byte after it.
wchar_t DoubleByte(std::string_view pair, const IconvConverter& fromGbk) {
    const auto trail = static_cast<unsigned char>(pair[1]);
    // A byte that cannot trail still gets consumed with its lead, since Decode936 always advances
    // by two here.
    if (!IsTrail(trail)) return kDefault;
    const unsigned code = static_cast<unsigned char>(pair[0]) << 8 | trail;
    if (const std::optional<char32_t> privateUse = PrivateUse(code)) {
        return static_cast<wchar_t>(*privateUse);
    }
    std::string wide;
    // Anything other than exactly one wchar_t from iconv, including a failure, becomes "?".
    if (!ConvertExactly(fromGbk, pair, wide) || wide.size() != sizeof(wchar_t)) return kDefault;
    wchar_t c;
    std::memcpy(&c, wide.data(), sizeof c);
    return c;
}

}  // namespace

std::wstring Decode936(std::string_view text, const IconvConverter& fromGbk) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<wchar_t>(byte);
        } else if (!IsLead(byte)) {
            // 0x80 and 0xFF are the only non-ASCII bytes that cannot lead, and each stands for a
            // single character.
            out += static_cast<wchar_t>(byte == 0x80 ? kEuro : kByteFF);
        } else if (i + 1 == text.size() || text[i + 1] == '\0') {
            out += kDefault;  // cut off; a NUL is never taken for a trail byte
        } else {
            // The post-increment, together with the loop's own increment, consumes both bytes of
            // the pair.
            out += DoubleByte(text.substr(i++, 2), fromGbk);
        }
    }
    return out;
}

std::string Encode936(std::wstring_view text, const IconvConverter& toGbk) {
    std::string out;
    for (wchar_t w : text) {
        // wchar_t may be 32 bits here, so values of 0x10000 and above can occur and are handled
        // below.
        const auto c = static_cast<char32_t>(w);
        std::string bytes;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == kEuro || c == kByteFF) {
            out += c == kEuro ? '\x80' : '\xFF';
        } else if (const std::optional<unsigned> code = FromPrivateUse(c)) {
            out += static_cast<char>(*code >> 8);
            out += static_cast<char>(*code & 0xFF);
        } else if (c < 0x10000 &&
                   ConvertExactly(toGbk, {reinterpret_cast<const char*>(&w), sizeof w}, bytes)) {
            out += bytes;
        } else {
            // A character beyond the 16-bit plane is two UTF-16 units to Windows.
            out.append(c >= 0x10000 ? 2 : 1, kDefault);
        }
    }
    return out;
}

}  // namespace platform
