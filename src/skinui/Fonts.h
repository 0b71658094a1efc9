#pragma once
// Fonts as the skin describes them, and how text is measured in them. The
// window's text renderer measures; headless users without one get a fixed
// estimate (EstimatingTextMeasurer).
#include <string>
#include <string_view>

#include "skinui/Geometry.h"

namespace SkinUI {

struct TFontInfo {
    std::wstring face;
    int size = 12;  // character height in pixels
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Line height of the font.
    virtual int FontHeight(const TFontInfo& font) = 0;
    // Advance width of one line; line breaks are not interpreted.
    virtual int LineWidth(const TFontInfo& font, std::wstring_view line) = 0;
};

// The estimate used where no renderer exists: a line is size pixels high,
// characters below U+0080 are size / 2 wide and all others size wide.
ITextMeasurer& EstimatingTextMeasurer();

}  // namespace SkinUI
