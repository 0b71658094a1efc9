/*
 * Lays out text for drawing. WrapText splits at newlines and wraps each paragraph using break
 * rules for blanks, CJK and Chinese punctuation. CutWithEllipsis and EllipsizeLine shorten lines
 * with "…". LayoutText and MeasureText combine these with the TextStyle flags into positioned
 * lines or a size. All widths come from the ITextMeasurer, and every search for how much fits is
 * binary, so it assumes width grows with length.
 */
#include "skinui/TextLayout.h"

#include <algorithm>

#include "skinui/TextStyle.h"

namespace SkinUI {
namespace {

constexpr wchar_t kEllipsis[] = L"\u2026";

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == 0x3000;  // ideographic space
}

// Scripts written without blanks between words, where a line may break
// between any two characters. UTF-16 surrogates stand for the supplementary
// ideographs.
bool IsCjk(wchar_t c) {
    uint32_t u = static_cast<uint32_t>(c);
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) ||
           (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x20000 && u <= 0x3FFFF);
}

// Closing punctuation stays with the text before it, opening punctuation with
// the text after it, as Chinese typesetting wants.
bool MustNotStartLine(wchar_t c) {
    return std::wstring_view(L"，。、；：？！）」』】》〉,.;:?!)").find(c) !=
           std::wstring_view::npos;
}

bool MustNotEndLine(wchar_t c) {
    return std::wstring_view(L"（「『【《〈(").find(c) != std::wstring_view::npos;
}

// Whether position i falls between the two halves of a surrogate pair.
bool SplitsPair(std::wstring_view text, size_t i) {
    return i > 0 && i < text.size() && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF &&
           text[i] >= 0xDC00 && text[i] <= 0xDFFF;
}

// Whether a wrapped line may end before text[i], 0 < i < size.
bool MayBreakBefore(std::wstring_view text, size_t i) {
    wchar_t before = text[i - 1];
    wchar_t c = text[i];
    // No break is made before a blank, since blanks are trimmed at line ends, or inside a
    // surrogate pair. A break right after a blank is always allowed.
    if (IsBlank(c) || SplitsPair(text, i)) return false;
    if (IsBlank(before)) return true;
    if (MustNotStartLine(c) || MustNotEndLine(before)) return false;
    // Two adjacent non-CJK characters, such as Latin letters, never break, so words stay whole.
    return IsCjk(before) || IsCjk(c);
}

std::wstring_view TrimEnd(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The number of candidates 0, 1, ... that fit, when those that fit come first.
template <typename Fits>
size_t CountFitting(size_t count, Fits fits) {
    // For count 5 where candidates 0 to 2 fit, the result is 3. When none fits, the result is 0.
    size_t low = 0;
    size_t high = count;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (fits(middle)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// The longest start of line that fits maxWidth with "…" after it, plus "…".
std::wstring CutWithEllipsis(ITextMeasurer& measurer, const TFontInfo& font, std::wstring_view line,
                             int maxWidth) {
    auto withEllipsis = [&](size_t length) {
        return std::wstring(line.substr(0, length)) + kEllipsis;
    };
    size_t fitting = CountFitting(line.size() + 1, [&](size_t length) {
        return measurer.LineWidth(font, withEllipsis(length)) <= maxWidth;
    });
    // fitting counts the lengths 0..n that fit with "…", so the longest is fitting - 1. For
    // "abcdef" with lengths 0 to 3 fitting, the result is "abc…". If even "…" alone is too wide,
    // length 0 gives just "…".
    size_t length = fitting > 0 ? fitting - 1 : 0;
    // Stepping back keeps the cut from leaving a high surrogate without its low half.
    if (SplitsPair(line, length)) --length;
    return withEllipsis(length);
}

// Where the line starting at start ends when it must be wrapped: at the last
// break that fits, else after the characters that fit (at least one).
size_t WrapEnd(ITextMeasurer& measurer, const TFontInfo& font, std::wstring_view text,
               const std::vector<size_t>& breaks, size_t start, int maxWidth) {
    // breaks is ascending, so the candidates are the breaks after start, in order.
    auto first = std::upper_bound(breaks.begin(), breaks.end(), start);
    size_t candidates = size_t(breaks.end() - first);
    size_t fitting = CountFitting(candidates, [&](size_t i) {
        // Trailing blanks are left out of the measurement because they are trimmed from the
        // emitted line.
        std::wstring_view line = TrimEnd(text.substr(start, first[i] - start));
        return measurer.LineWidth(font, line) <= maxWidth;
    });
    if (fitting > 0) return first[fitting - 1];
    // When no break fits, the line is cut between characters, taking as many as fit but at least
    // one, so wrapping always advances.
    size_t characters = CountFitting(text.size() - start, [&](size_t i) {
        return measurer.LineWidth(font, text.substr(start, i + 1)) <= maxWidth;
    });
    size_t end = start + std::max<size_t>(characters, 1);
    // Moving past the low half keeps a surrogate pair whole.
    if (SplitsPair(text, end)) ++end;
    return end;
}

void WrapParagraph(ITextMeasurer& measurer, const TFontInfo& font, std::wstring_view text,
                   int maxWidth, std::vector<std::wstring>& lines) {
    std::vector<size_t> breaks;
    for (size_t i = 1; i < text.size(); ++i) {
        if (MayBreakBefore(text, i)) breaks.push_back(i);
    }
    size_t start = 0;
    // The body runs at least once, so an empty paragraph still adds an empty line.
    do {
        std::wstring_view rest = text.substr(start);
        // A width of 0 or less turns wrapping off. This last line keeps its trailing blanks, while
        // wrapped lines are trimmed.
        if (maxWidth <= 0 || measurer.LineWidth(font, TrimEnd(rest)) <= maxWidth) {
            lines.emplace_back(rest);
            return;
        }
        size_t end = WrapEnd(measurer, font, text, breaks, start, maxWidth);
        lines.emplace_back(TrimEnd(text.substr(start, end - start)));
        start = end;
        while (start < text.size() && IsBlank(text[start])) ++start;
    } while (start < text.size());
}

int AlignX(const CRect& rect, int width, uint32_t style) {
    // Right wins over center here, and bottom over vcenter in AlignY. For a centered line with
    // left 10, rect width 100 and text width 40, x is 40.
    if (style & TextStyle::kRight) return rect.right - width;
    if (style & TextStyle::kCenter) return rect.left + (rect.Width() - width) / 2;
    return rect.left;
}

int AlignY(const CRect& rect, int height, uint32_t style) {
    if (style & TextStyle::kBottom) return rect.bottom - height;
    if (style & TextStyle::kVCenter) return rect.top + (rect.Height() - height) / 2;
    return rect.top;
}

}  // namespace

std::vector<std::wstring> WrapText(ITextMeasurer& measurer, const TFontInfo& font,
                                   std::wstring_view text, int maxWidth) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\n', start);
        std::wstring_view paragraph = text.substr(start, end - start);
        // A carriage return before the newline is dropped, so "a\r\nb" gives "a" and "b". A final
        // newline adds a last empty line.
        if (!paragraph.empty() && paragraph.back() == L'\r') paragraph.remove_suffix(1);
        WrapParagraph(measurer, font, paragraph, maxWidth, lines);
        if (end == std::wstring_view::npos) return lines;
        start = end + 1;
    }
}

std::wstring EllipsizeLine(ITextMeasurer& measurer, const TFontInfo& font, std::wstring_view line,
                           int maxWidth) {
    if (measurer.LineWidth(font, line) <= maxWidth) return std::wstring(line);
    return CutWithEllipsis(measurer, font, line, maxWidth);
}

std::vector<TTextLine> LayoutText(ITextMeasurer& measurer, const TFontInfo& font,
                                  std::wstring_view text, const CRect& rect, uint32_t style) {
    using namespace TextStyle;
    int lineHeight = measurer.FontHeight(font);
    std::vector<TTextLine> lines;
    auto place = [&](std::wstring line, int y) {
        int width = measurer.LineWidth(font, line);
        lines.push_back({std::move(line), AlignX(rect, width, style), y, width});
    };
    if (style & kSingleLine) {
        std::wstring line = (style & kEndEllipsis)
                                ? EllipsizeLine(measurer, font, text, rect.Width())
                                : std::wstring(text);
        place(std::move(line), AlignY(rect, lineHeight, style));
        return lines;
    }
    std::vector<std::wstring> texts =
        WrapText(measurer, font, text, (style & kWordBreak) ? std::max(rect.Width(), 1) : 0);
    if ((style & kEndEllipsis) && lineHeight > 0) {
        // A height of 50 with a line height of 16 keeps 3 lines. At least one line is kept even
        // when the rect is shorter.
        size_t visible = size_t(std::max(rect.Height() / lineHeight, 1));
        if (visible < texts.size()) {
            texts.resize(visible);
            // The last kept line always ends in "…", even if it fits whole, because text follows
            // it.
            texts.back() = CutWithEllipsis(measurer, font, texts.back(), rect.Width());
        }
    }
    int64_t height = int64_t(lineHeight) * int64_t(texts.size());
    // The block height is capped at the rect height, so taller text aligns as if it just filled
    // the rect and starts at rect.top, running past the bottom.
    int y = AlignY(rect, Saturate(std::min<int64_t>(height, rect.Height()), kMaxCoordinate), style);
    for (std::wstring& line : texts) {
        place(std::move(line), y);
        y = Saturate(int64_t(y) + lineHeight, kMaxCoordinate);
    }
    return lines;
}

CSize MeasureText(ITextMeasurer& measurer, const TFontInfo& font, std::wstring_view text,
                  int maxWidth, bool multiline) {
    int lineHeight = measurer.FontHeight(font);
    // A single line is measured as given, newlines included, with no wrapping.
    if (!multiline) return {measurer.LineWidth(font, text), lineHeight};
    int widest = 0;
    // maxWidth goes straight to WrapText, so a value of 0 or less splits only at newlines.
    std::vector<std::wstring> lines = WrapText(measurer, font, text, maxWidth);
    for (const std::wstring& line : lines)
        widest = std::max(widest, measurer.LineWidth(font, line));
    return {widest, Saturate(int64_t(lineHeight) * int64_t(lines.size()), kMaxCoordinate)};
}

}  // namespace SkinUI
