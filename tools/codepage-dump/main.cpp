// Prints how this build converts random text between wide characters and a
// narrow code page, one line per conversion, so that the conversions of two
// builds (the POSIX one and the Windows one under Wine) can be compared line
// by line:
//
//   codepage-dump CODEPAGE SEED COUNT
//
// prints COUNT lines "decode <bytes> <UTF-16 units>" and then COUNT lines
// "encode <UTF-16 units> <bytes>", all in hex ("none" for a failed conversion).
// The random input is made for double-byte code pages such as 936: ASCII,
// double-byte characters of every lead and trail byte, lead bytes with bad
// trail bytes or cut off by the end, four-byte GB18030 forms; wide text of
// characters the code page has and lacks, and surrogates without partners.
#include <random>
#include <string>

#include "platform/CodePage.h"
#include "platform/Process.h"
#include "platform/StandardStreams.h"

namespace {

class RandomText {
public:
    explicit RandomText(unsigned seed) : random_(seed) {}

    std::string Bytes() {
        std::string bytes;
        for (size_t n = 1 + Below(6); n > 0; --n) bytes += Piece();
        if (Below(4) == 0) bytes += Lead();  // cut off by the end
        return bytes;
    }

    std::u16string Units() {
        std::u16string units;
        for (size_t n = 1 + Below(6); n > 0; --n) {
            switch (Below(10)) {
                case 0:
                    units += Unit(0x20, 0x7E);
                    break;
                case 1:
                case 2:
                    units += Unit(0x4E00, 0x9FA5);  // unified ideographs, all in GBK
                    break;
                case 3:
                    units += Unit(0x80, 0x2FF);  // Latin: pinyin letters in it, others not
                    break;
                case 4:
                    units += Unit(0x2000, 0x33FF);  // punctuation, symbols, kana, CJK symbols
                    break;
                case 5:
                    units += Unit(0xE000, 0xE8FF);  // private use, where user-defined codes go
                    break;
                case 6:
                    units += Unit(0xF900, 0xFFFF);  // compatibility ideographs, full-width forms
                    break;
                case 7:
                    units += Unit(0xAC00, 0xD7A3);  // Hangul, not in GBK
                    break;
                case 8:
                    units += u"\U0001F600";
                    break;
                default:
                    units += Unit(0xD800, 0xDFFF);  // a surrogate without its partner
            }
        }
        return units;
    }

private:
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    char Byte(unsigned low, unsigned high) {
        return static_cast<char>(low + Below(high - low + 1));
    }
    char16_t Unit(unsigned low, unsigned high) {
        return static_cast<char16_t>(low + Below(high - low + 1));
    }
    char Lead() { return Byte(0x81, 0xFE); }

    std::string Piece() {
        switch (Below(10)) {
            case 0:
                return {Byte(0x00, 0x7F)};
            case 1:
                return {"\x80\xFF"[Below(2)]};  // the euro sign in 936; nothing
            case 2:                             // a lead byte and a byte that cannot trail it
                return {Lead(), "\x00\x20\x30\x39\x7F\xFF"[Below(6)]};
            case 3:  // a four-byte GB18030 form, which 936 does not have
                return {Lead(), Byte(0x30, 0x39), Lead(), Byte(0x30, 0x39)};
            case 4:
                return {Byte(0xAA, 0xAF), Byte(0xA1, 0xFE)};  // a user-defined area
            default:
                return {Lead(), Below(3) == 0 ? Byte(0x40, 0x7E) : Byte(0x80, 0xFE)};
        }
    }

    std::mt19937 random_;
};

std::wstring FromUnits(const std::u16string& units) {
    std::wstring text;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if constexpr (sizeof(wchar_t) == 4) {
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
            }
        }
        text += static_cast<wchar_t>(c);
    }
    return text;
}

std::u16string ToUnits(const std::wstring& text) {
    std::u16string units;
    for (wchar_t w : text) {
        auto c = static_cast<char32_t>(w);
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (char b : bytes) {
        hex += kDigits[(b >> 4) & 0xF];
        hex += kDigits[b & 0xF];
    }
    return hex;
}

std::string Hex(const std::u16string& units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return Hex(bytes);
}

}  // namespace

int main() {
    const auto args = platform::ProcessArguments();
    if (args.size() != 4) {
        platform::WriteStandardOutput("usage: codepage-dump CODEPAGE SEED COUNT\n");
        return 2;
    }
    const auto codePage = static_cast<unsigned>(std::stoul(args[1]));
    const auto seed = static_cast<unsigned>(std::stoul(args[2]));
    const unsigned long count = std::stoul(args[3]);

    RandomText random(seed);
    std::string out;
    for (unsigned long i = 0; i < count; ++i) {
        const std::string bytes = random.Bytes();
        const auto wide = platform::DecodeCodePage(bytes, codePage);
        out += "decode " + Hex(bytes) + " " + (wide ? Hex(ToUnits(*wide)) : "none") + "\n";
    }
    for (unsigned long i = 0; i < count; ++i) {
        const std::u16string units = random.Units();
        const auto narrow = platform::EncodeCodePage(FromUnits(units), codePage);
        out += "encode " + Hex(units) + " " + (narrow ? Hex(*narrow) : "none") + "\n";
    }
    platform::WriteStandardOutput(out);
    return 0;
}
