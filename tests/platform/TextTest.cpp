#include <gtest/gtest.h>

#include "platform/Text.h"

namespace {

TEST(Utf8, RoundTripsEveryPlane) {
    const std::wstring text = L"a\u00e9\u00a0\u4e2d\U0001F600z";
    const std::string utf8 = platform::ToUtf8(text);
    EXPECT_EQ(utf8, "a\xC3\xA9\xC2\xA0\xE4\xB8\xAD\xF0\x9F\x98\x80z");
    EXPECT_EQ(platform::FromUtf8(utf8), text);
}

// One U+FFFD per bad sequence, counted as Windows counts: a sequence takes the
// continuation bytes up to the one that shows it bad, never a byte that
// starts something else, nor the third byte of a value past U+10FFFF.
TEST(Utf8, IllFormedBytesBecomeReplacements) {
    struct Case {
        const char* bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {"a\xFFz", L"a\uFFFDz"},                      // byte that never occurs
        {"\xC3", L"\uFFFD"},                          // cut by the end
        {"\xF0\x9F\x98", L"\uFFFD"},                  // one character cut by the end
        {"\xE4\xB8x", L"\uFFFDx"},                    // cut by another character
        {"\xE4\xB8\xE4\xB8\xAD", L"\uFFFD\u4E2D"},    // cut by another sequence
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                // C0 starts nothing
        {"\xE0\x80\xAF", L"\uFFFD\uFFFD"},            // overlong, bad at its 2nd byte
        {"\xF0\x8F\xBF\xBF", L"\uFFFD\uFFFD\uFFFD"},  // overlong four-byte form
        {"\xED\xA0\x80", L"\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // five-byte form of old
        {"\x80\xBF", L"\uFFFD\uFFFD"},                                // stray continuation bytes
        {"\xF4\x8F\xBF\xBF", L"\U0010FFFF"},                          // the last one there is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::FromUtf8(c.bytes), c.text)
            << testing::PrintToString(std::string(c.bytes));
    }
}

}  // namespace
