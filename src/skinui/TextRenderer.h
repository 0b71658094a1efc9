#pragma once
// The system's fonts as the toolkit uses them: they measure text for layout,
// and draw laid-out text onto a canvas in one colour.
#include <cstdint>
#include <string_view>

#include "platform/TextRender.h"
#include "skinui/Canvas.h"
#include "skinui/Fonts.h"
#include "skinui/ValueSyntax.h"

namespace SkinUI {

class CTextRenderer : public ITextMeasurer {
public:
    int FontHeight(const TFontInfo& font) override;
    int LineWidth(const TFontInfo& font, std::wstring_view line) override;

    // Draws text laid out in rect by the TextStyle flags, clipped to rect, in
    // the colour's red, green and blue: text is opaque, as GDI draws it, so
    // that colours such as 0x801675FE mean what they meant to the skin's
    // authors. An underlined font gets a line under each line.
    void DrawText(Canvas& canvas, const TFontInfo& font, std::wstring_view text, const CRect& rect,
                  uint32_t style, Color color);

private:
    platform::TextRenderer platform_;
};

// The renderer every window of the process shares, with its open fonts.
CTextRenderer& ProcessTextRenderer();

}  // namespace SkinUI
