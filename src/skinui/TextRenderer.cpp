/*
 * Makes the platform text renderer the toolkit's text measurer and painter. Every call first
 * clamps the font size, measurements feed LayoutText, and DrawText lays the text out in the
 * rectangle. It then draws each visible line as a coverage bitmap in the colour with its alpha
 * forced to full. One renderer serves the whole process and is made on first use.
 */
#include "skinui/TextRenderer.h"

#include <algorithm>

#include "skinui/TextLayout.h"

namespace SkinUI {
namespace {

// Sizes come from markup, which allows far more than any screen shows; a
// glyph's bitmap grows with the square of the size.
constexpr int kMaxFontSize = 512;

platform::FontSpec SpecOf(const TFontInfo& font) {
    // The size is kept in 1..512: a size of 0 or less becomes 1, and 2000 becomes 512.
    return {font.face, std::clamp(font.size, 1, kMaxFontSize), font.bold, font.italic};
}

}  // namespace

CTextRenderer& ProcessTextRenderer() {
    // A function-local static is built once, on the first call; C++ makes that first build
    // thread-safe.
    static CTextRenderer renderer;
    return renderer;
}

int CTextRenderer::FontHeight(const TFontInfo& font) {
    return platform_.Metrics(SpecOf(font)).height;
}

int CTextRenderer::LineWidth(const TFontInfo& font, std::wstring_view line) {
    return platform_.MeasureLine(SpecOf(font), line);
}

void CTextRenderer::DrawText(Canvas& canvas, const TFontInfo& font, std::wstring_view text,
                             const CRect& rect, uint32_t style, Color color) {
    if (text.empty() || rect.IsEmpty()) return;
    // Only the alpha byte is forced: 0x801675FE becomes 0xFF1675FE.
    Color opaque = color | 0xFF000000;
    platform::FontSpec spec = SpecOf(font);
    platform::FontMetrics metrics = platform_.Metrics(spec);
    canvas.PushClip(rect);
    CRect clip = canvas.ClipBox();
    for (const TTextLine& line : LayoutText(*this, font, text, rect, style)) {
        // Skips lines wholly above or below the clip box taken after the push, not rect.
        if (line.y >= clip.bottom || line.y + metrics.height <= clip.top) continue;
        platform::TextCoverage coverage =
            platform_.RenderLine(spec, line.text, clip.right - line.x);
        CRect dest{line.x + coverage.left, line.y + coverage.top,
                   line.x + coverage.left + coverage.width,
                   line.y + coverage.top + coverage.height};
        canvas.DrawCoverage(dest, coverage.bytes, opaque);
        if (font.underline) {
            // Size 24 gives 1 pixel and size 40 gives 2.
            int thickness = std::max(1, spec.size / 16);
            // The line sits below the baseline by a third of the descent, at least 1: with ascent
            // 18 and descent 6 it is at y + 20.
            int top = line.y + metrics.ascent + std::max(1, metrics.descent / 3);
            canvas.FillRect({line.x, top, line.x + line.width, top + thickness}, opaque);
        }
    }
    // The early return above comes before PushClip, so each push here has its pop.
    canvas.PopClip();
}

}  // namespace SkinUI
