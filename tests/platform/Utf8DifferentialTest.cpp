// The portable UTF-8 codec (platform/Text, what POSIX uses for code page
// 65001 and its ANSI code page) against MultiByteToWideChar and
// WideCharToMultiByte with CP_UTF8 and no flags, on the same random text:
// well-formed sequences of every length, and bad ones (stray continuation
// bytes, overlong forms, encoded surrogates, values past U+10FFFF, bytes that
// never occur, sequences cut short by the end or by another character).
#ifdef _WIN32
#include <gtest/gtest.h>

#include <string>

#include "Differential.h"
#include "platform/CodePage.h"
#include "platform/Text.h"

namespace {

constexpr unsigned kSeeds[] = {21, 22, 23};
constexpr int kCasesPerSeed = 2000;

class RandomUtf8 : differential::RandomPicks {
public:
    using RandomPicks::RandomPicks;

    // Pieces, then three ASCII characters, and now and then a character that
    // the end of the input cuts short. When a lead byte's sequence would run
    // past the end of the input, Wine replaces everything from that byte on
    // with one U+FFFD, well-formed characters too, where Microsoft documents
    // that illegal sequences are replaced (and Unicode requires that no
    // well-formed character be taken into one); the portable decoder ends the
    // bad sequence where it shows bad, as anywhere else. So the ASCII keeps the
    // pieces' bad sequences away from the end, and what the end cuts short is
    // the beginning of a well-formed character, one U+FFFD to both.
    std::string Bytes() {
        std::string bytes;
        for (size_t n = 1 + Below(6); n > 0; --n) bytes += Piece();
        bytes += {Byte(0x20, 0x7E), Byte(0x20, 0x7E), Byte(0x20, 0x7E)};
        if (Below(3) == 0) bytes += Cut();
        return bytes;
    }

    // UTF-16 text, with now and then a surrogate that has no partner.
    std::wstring Wide() {
        std::wstring text;
        for (size_t n = 1 + Below(6); n > 0; --n) {
            switch (Below(6)) {
                case 0:
                    text += static_cast<wchar_t>(0xD800 + Below(0x800));  // any surrogate
                    break;
                case 1:
                    text += L"\U0001F600";
                    break;
                case 2:
                    text += static_cast<wchar_t>(0x80 + Below(0xD800 - 0x80));
                    break;
                case 3:
                    text += static_cast<wchar_t>(0xE000 + Below(0x2000));
                    break;
                default:
                    text += static_cast<wchar_t>(0x20 + Below(0x60));
            }
        }
        return text;
    }

private:
    char Byte(unsigned low, unsigned high) {
        return static_cast<char>(low + Below(high - low + 1));
    }

    std::string Piece() {
        switch (Below(12)) {
            case 0:
            case 1:
            case 2:
                return Character();
            case 3:  // the leads whose second byte has a narrower range
                return {"\xE0\xF0\xF4\xED"[Below(4)], Continuation(), Continuation(),
                        Continuation()};
            case 4:  // overlong two-byte forms and bytes that never occur
                return {"\xC0\xC1\xF5\xF8\xFC\xFE\xFF"[Below(7)], Continuation()};
            case 5:  // a stray continuation byte
                return {Continuation()};
            case 6:  // a sequence cut short by the next one
                return Cut();
            case 7:  // five and six byte forms of old
                return std::string(1, "\xF8\xFC"[Below(2)]) + std::string(4 + Below(2), '\x80');
            default:
                return {Byte(0x20, 0x7E)};
        }
    }

    char Continuation() { return Byte(0x80, 0xBF); }

    // A well-formed character of two, three or four bytes.
    std::string Character() {
        switch (Below(7)) {
            case 0:
                return {Byte(0xC2, 0xDF), Continuation()};
            case 1:
                return {'\xE0', Byte(0xA0, 0xBF), Continuation()};
            case 2:
                return {Byte(0xE1, 0xEC), Continuation(), Continuation()};
            case 3:
                return {'\xED', Byte(0x80, 0x9F), Continuation()};
            case 4:
                return {'\xF0', Byte(0x90, 0xBF), Continuation(), Continuation()};
            case 5:
                return {Byte(0xF1, 0xF3), Continuation(), Continuation(), Continuation()};
            default:
                return {'\xF4', Byte(0x80, 0x8F), Continuation(), Continuation()};
        }
    }

    // The beginning of a well-formed character, without its last byte or more.
    std::string Cut() {
        const std::string character = Character();
        return character.substr(0, 1 + Below(character.size() - 1));
    }
};

TEST(Utf8Differential, DecodesAsTheSystemDoes) {
    differential::Comparison comparison("conversions");
    for (unsigned seed : kSeeds) {
        RandomUtf8 random(seed);
        for (int i = 0; i < kCasesPerSeed; ++i) {
            const std::string bytes = random.Bytes();
            comparison.Check(platform::DecodeCodePage(bytes, platform::kUtf8CodePage),
                             std::optional<std::wstring>(platform::FromUtf8(bytes)),
                             testing::PrintToString(bytes));
        }
    }
}

TEST(Utf8Differential, EncodesAsTheSystemDoes) {
    differential::Comparison comparison("conversions");
    for (unsigned seed : kSeeds) {
        RandomUtf8 random(seed + 100);
        for (int i = 0; i < kCasesPerSeed; ++i) {
            const std::wstring text = random.Wide();
            comparison.Check(platform::EncodeCodePage(text, platform::kUtf8CodePage),
                             std::optional<std::string>(platform::ToUtf8(text)),
                             testing::PrintToString(text));
        }
    }
}

}  // namespace
#endif
