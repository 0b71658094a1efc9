#pragma once
// Where the lines of a label's text go: line breaking, the end ellipsis and
// alignment in a rectangle, by the TextStyle flags. Only the measurer knows the
// font, so the same rules hold for every renderer and for the estimate.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "skinui/Fonts.h"
#include "skinui/Geometry.h"

namespace SkinUI {

struct TTextLine {
    std::wstring text;
    int x = 0;  // the pen's start
    int y = 0;  // the top of the line
    int width = 0;
};

// The lines of text: broken at "\n" and, when maxWidth > 0, wrapped to it at
// blanks or between CJK characters; a word longer than the line is broken
// between characters. Blanks at a wrap point are dropped.
std::vector<std::wstring> WrapText(ITextMeasurer& measurer, const TFontInfo& font,
                                   std::wstring_view text, int maxWidth);

// The line when it fits maxWidth, else its longest start that fits with "…"
// after it, plus "…" ("…" alone when nothing fits).
std::wstring EllipsizeLine(ITextMeasurer& measurer, const TFontInfo& font, std::wstring_view line,
                           int maxWidth);

// The lines of text placed in rect by the style flags. Single-line text is one
// line, aligned both ways. Other text is broken at "\n" and wrapped with
// kWordBreak; the block is aligned as a whole, moved down by half or all of
// the free height, and starts at the top when it is higher than rect; with
// kEndEllipsis the last line that fits ends in "…" when more text follows.
std::vector<TTextLine> LayoutText(ITextMeasurer& measurer, const TFontInfo& font,
                                  std::wstring_view text, const CRect& rect, uint32_t style);

// Width and height of text as one line, or wrapped at maxWidth when multiline.
CSize MeasureText(ITextMeasurer& measurer, const TFontInfo& font, std::wstring_view text,
                  int maxWidth, bool multiline);

}  // namespace SkinUI
