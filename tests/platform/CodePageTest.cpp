// Code page 936 where Windows goes beyond GBK, on both targets: the system's
// conversion on Win32, iconv with the Windows rules around it elsewhere.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace {

constexpr unsigned kChinese = 936;

struct Pair {
    std::string narrow;
    std::wstring wide;
};

// Both ways: the euro sign, the byte 0xFF, the user-defined areas and the
// codes GBK leaves unassigned (first and last of each), which Windows maps to
// characters of their own; a GBK character for comparison.
TEST(CodePage936, MapsWhatGbkLeavesOutAsWindowsDoes) {
    const Pair pairs[] = {
        {"\xD6\xD0", L"\u4e2d"}, {"\x80", L"\u20ac"},     {"\xFF", L"\uf8f5"},
        {"\xAA\xA1", L"\ue000"}, {"\xAF\xFE", L"\ue233"}, {"\xF8\xA1", L"\ue234"},
        {"\xFE\xFE", L"\ue4c5"}, {"\xA1\x40", L"\ue4c6"}, {"\xA7\xA0", L"\ue765"},
        {"\xA2\xAB", L"\ue766"}, {"\xFE\xA0", L"\ue864"}, {"a\xA6\xD9z", L"a\ue78dz"},
        {"\xA1\x80", L"\ue505"},  // 0x7F trails nothing and takes no place in the row
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(platform::DecodeCodePage(p.narrow, kChinese), p.wide)
            << testing::PrintToString(p.narrow);
        EXPECT_EQ(platform::EncodeCodePage(p.wide, kChinese), p.narrow)
            << testing::PrintToString(p.wide);
    }
}

TEST(CodePage936, BytesThatMakeNoCharacterBecomeQuestionMarks) {
    const Pair cases[] = {
        {"OK\xD6", L"OK?"},  // a lead byte cut off by the end
        {"\xD6:Z", L"?Z"},   // a byte that cannot trail goes with the lead byte
        {"\xD6\x7FZ", L"?Z"},
        {"\xD6\xFFZ", L"?Z"},
        {std::string("\xD6\0Z", 3), std::wstring(L"?\0Z", 3)},  // but for NUL
    };
    for (const Pair& c : cases) {
        EXPECT_EQ(platform::DecodeCodePage(c.narrow, kChinese), c.wide)
            << testing::PrintToString(c.narrow);
    }
}

TEST(CodePage936, CharactersItLacksBecomeQuestionMarks) {
    const Pair cases[] = {
        {"?", L"\uac00"},       // Hangul
        {"?", L"\u00b2"},       // not "2", its look-alike
        {"?", L"\uf902"},       // not the unified ideograph of this compatibility one
        {"??", L"\U0001F600"},  // one per UTF-16 unit
        {"a?b", std::wstring(L"a") + wchar_t(0xD800) + L"b"},  // a surrogate without partner
    };
    for (const Pair& c : cases) {
        EXPECT_EQ(platform::EncodeCodePage(c.wide, kChinese), c.narrow)
            << testing::PrintToString(c.wide);
    }
}

}  // namespace
