/*
 * Checks the toolkit's text layout against a measurer with fixed character sizes. It covers
 * wrapping with its break rules for blanks, long words, CJK and punctuation, and where an end
 * ellipsis cuts a line. It also covers placing lines in a rectangle by alignment and style flags,
 * and the size measured for a text. Each test walks a table of cases, so a failure reports the
 * case's name or input. Every width is a character count times ten, so each expected position can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "skinui/TextLayout.h"
#include "skinui/TextStyle.h"

namespace {

using namespace SkinUI;
using namespace SkinUI::TextStyle;

// Every character is 10 pixels wide and a line 20 high, so that expected
// positions can be worked out by hand.
class FixedMeasurer : public ITextMeasurer {
public:
    int FontHeight(const TFontInfo&) override { return 20; }
    // The width counts wchar_t units, so an ideograph, a punctuation mark or the ellipsis is also
    // 10 pixels. The CJK and ellipsis cases rely on that.
    int LineWidth(const TFontInfo&, std::wstring_view line) override {
        return int(line.size()) * 10;
    }
};

// A default font; the fixed measurer never looks at it.
const TFontInfo kFont;

struct WrapCase {
    const char* name;
    std::wstring text;
    int maxWidth;
    std::vector<std::wstring> lines;
};

TEST(TextLayout, WrapsLines) {
    // Width 30 holds three characters and 50 holds five. "aa bb" is exactly 50, so "cc" moves
    // down, and "abcdefgh" splits 3+3+2. In "请稍候，谢谢", "请稍候" would fit, but "，" may not start a
    // line, so "候" moves down with it, giving "候，谢". Likewise "《" may not end a line, so it goes
    // down with "协".
    const WrapCase cases[] = {
        {"no limit keeps the line", L"hello world", 0, {L"hello world"}},
        {"breaks at a blank and drops it", L"aa bb cc", 50, {L"aa bb", L"cc"}},
        {"drops every blank at the break", L"aa   bb", 30, {L"aa", L"bb"}},
        {"trailing blanks do not push a word down", L"aaa  b", 30, {L"aaa", L"b"}},
        {"a word longer than the line breaks by characters",
         L"abcdefgh",
         30,
         {L"abc", L"def", L"gh"}},
        {"a long word after a short one starts its own line",
         L"ab cdefgh",
         40,
         {L"ab", L"cdef", L"gh"}},
        {"CJK breaks between any two characters", L"中文字体测试", 30, {L"中文字", L"体测试"}},
        {"a Latin word after CJK stays whole where it fits", L"安装Quill", 50, {L"安装", L"Quill"}},
        {"closing punctuation does not start a line",
         L"请稍候，谢谢",
         30,
         {L"请稍", L"候，谢", L"谢"}},
        {"opening punctuation does not end a line",
         L"安装《协议》",
         30,
         {L"安装", L"《协", L"议》"}},
        {"line feeds break", L"ab\ncd", 0, {L"ab", L"cd"}},
        {"CR LF and an empty line", L"ab\r\n\ncd", 0, {L"ab", L"", L"cd"}},
        {"wrapping inside each paragraph", L"aa bb\ncc dd", 30, {L"aa", L"bb", L"cc", L"dd"}},
        {"at least one character per line", L"abc", 5, {L"a", L"b", L"c"}},
        {"empty text is one empty line", L"", 30, {L""}},
    };
    FixedMeasurer measurer;
    for (const WrapCase& c : cases) {
        EXPECT_EQ(WrapText(measurer, kFont, c.text, c.maxWidth), c.lines) << c.name;
    }
}

TEST(TextLayout, EndEllipsisCutPoints) {
    struct Case {
        std::wstring line;
        int maxWidth;
        std::wstring shown;
    };
    // The ellipsis counts as one 10-pixel character. At 40, "abc…" fills the width exactly. At 49,
    // a fourth character plus the ellipsis would need 50, so the cut stays at three. At 35, the
    // CJK line keeps two ideographs plus the ellipsis, 30 pixels.
    const Case cases[] = {
        {L"abc", 30, L"abc"},             // fits
        {L"abcd", 40, L"abcd"},           // fits exactly
        {L"abcdef", 40, L"abc…"},         // "abc" and the ellipsis fill the width
        {L"abcdef", 49, L"abc…"},         // one pixel short of another character
        {L"abcdef", 5, L"…"},             // nothing fits: the ellipsis alone
        {L"中文字体测试", 35, L"中文…"},  // CJK alike
    };
    FixedMeasurer measurer;
    for (const Case& c : cases) {
        EXPECT_EQ(EllipsizeLine(measurer, kFont, c.line, c.maxWidth), c.shown)
            << platform::ToUtf8(c.line) << " in " << c.maxWidth;
    }
}

// Keeps only the text and origin so the expected tables stay short; Lay checks the width
// separately.
struct Placed {
    std::wstring text;
    int x;
    int y;
    bool operator==(const Placed&) const = default;
};

// Lets gtest print mismatching Placed values readably, with the text converted to UTF-8.
std::ostream& operator<<(std::ostream& out, const Placed& line) {
    return out << "{" << platform::ToUtf8(line.text) << " at " << line.x << "," << line.y << "}";
}

// Lays the text out in a rectangle whose top-left is (10,20). It checks that each line's width
// equals its character count times ten, then keeps only the text and position.
std::vector<Placed> Lay(std::wstring_view text, uint32_t style) {
    // 100 x 60 pixels: three lines of 20.
    const CRect rect{10, 20, 110, 80};
    FixedMeasurer measurer;
    std::vector<Placed> placed;
    for (const TTextLine& line : LayoutText(measurer, kFont, text, rect, style)) {
        EXPECT_EQ(line.width, int(line.text.size()) * 10) << platform::ToUtf8(line.text);
        placed.push_back({line.text, line.x, line.y});
    }
    return placed;
}

TEST(TextLayout, PlacesLinesByStyle) {
    struct Case {
        const char* name;
        std::wstring text;
        uint32_t style;
        std::vector<Placed> lines;
    };
    // The rectangle is 100 wide and 60 high. Centred "abc" gets x = 10 + (100-30)/2 = 45 and y =
    // 20 + (60-20)/2 = 40. Twelve characters right-aligned give 110 - 120 = -10. Wrapped, "aaaa
    // bbbb" is 90 wide, so it is centred at 15 and "cccc" at 40. Two lines leave 20 pixels free,
    // so VCenter moves them down by 10 and kBottom by 20.
    const Case cases[] = {
        {"left top", L"abc", kSingleLine, {{L"abc", 10, 20}}},
        {"centre, vertical centre", L"abc", kSingleLine | kCenter | kVCenter, {{L"abc", 45, 40}}},
        {"right bottom", L"abc", kSingleLine | kRight | kBottom, {{L"abc", 80, 60}}},
        {"too wide without ellipsis overflows",
         L"abcdefghijkl",
         kSingleLine | kRight,
         {{L"abcdefghijkl", -10, 20}}},
        {"end ellipsis", L"abcdefghijkl", kSingleLine | kEndEllipsis, {{L"abcdefghi…", 10, 20}}},
        {"a line feed does not break a single line", L"ab\ncd", kSingleLine, {{L"ab\ncd", 10, 20}}},
        {"wrapped, centred block",
         L"aaaa bbbb cccc",
         kWordBreak | kCenter,
         {{L"aaaa bbbb", 15, 20}, {L"cccc", 40, 40}}},
        {"wrapped, moved down by half the free height",
         L"aaaa bbbb cccc",
         kWordBreak | kVCenter,
         {{L"aaaa bbbb", 10, 30}, {L"cccc", 10, 50}}},
        {"wrapped, moved down by all of it",
         L"aaaa bbbb cccc",
         kWordBreak | kBottom | kRight,
         {{L"aaaa bbbb", 20, 40}, {L"cccc", 70, 60}}},
        {"higher than the rectangle: starts at the top",
         L"a\nb\nc\nd",
         kBottom,
         {{L"a", 10, 20}, {L"b", 10, 40}, {L"c", 10, 60}, {L"d", 10, 80}}},
        {"multi-line without word break only breaks at line feeds",
         L"aaaa bbbb cccc\nd",
         0,
         {{L"aaaa bbbb cccc", 10, 20}, {L"d", 10, 40}}},
        {"the last line that fits ends in an ellipsis",
         L"aa\nbb\ncc\ndd",
         kWordBreak | kEndEllipsis,
         {{L"aa", 10, 20}, {L"bb", 10, 40}, {L"cc…", 10, 60}}},
        {"all lines fit: no ellipsis",
         L"aa\nbb\ncc",
         kWordBreak | kEndEllipsis,
         {{L"aa", 10, 20}, {L"bb", 10, 40}, {L"cc", 10, 60}}},
    };
    // Lay runs its own width checks inside each comparison, so one case can report both kinds of
    // failure.
    for (const Case& c : cases) EXPECT_EQ(Lay(c.text, c.style), c.lines) << c.name;
}

TEST(TextLayout, MeasuresOneLineOrWrappedText) {
    FixedMeasurer measurer;
    // Not wrapped, the text is one line: all eight characters, the line feed included, give 80 by
    // 20.
    EXPECT_EQ(MeasureText(measurer, kFont, L"aa bb\ncc", 0, false), (CSize{80, 20}));
    // Wrapped at 30: "aa", "bb", "cc"; the widest line is the width.
    EXPECT_EQ(MeasureText(measurer, kFont, L"aa bb\ncc", 30, true), (CSize{20, 60}));
    // Wrapping with no width limit breaks only at the line feed. The wider line "aa bbb" gives 60,
    // and two lines give 40.
    EXPECT_EQ(MeasureText(measurer, kFont, L"aa bbb\ncc", 0, true), (CSize{60, 40}));
}

}  // namespace
