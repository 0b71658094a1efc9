/*
 * Estimates text size without a real font: a line's height is the font size, each character below
 * 0x80 adds half the size and any other adds the full size, and the sum is capped at
 * kMaxCoordinate.
 */
#include "skinui/Fonts.h"

#include <cstdint>

namespace SkinUI {
namespace {

class EstimatingMeasurer : public ITextMeasurer {
public:
    int FontHeight(const TFontInfo& font) override { return font.size; }

    int LineWidth(const TFontInfo& font, std::wstring_view line) override {
        int64_t width = 0;
        // At size 12, "ab" followed by one character above 0x7F measures 6+6+12=24.
        for (wchar_t c : line) width += c < 0x80 ? font.size / 2 : font.size;
        return Saturate(width, kMaxCoordinate);
    }
};

}  // namespace

ITextMeasurer& EstimatingTextMeasurer() {
    static EstimatingMeasurer measurer;
    return measurer;
}

}  // namespace SkinUI
