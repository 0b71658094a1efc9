/*
 * Implements the text label. Markup attributes set the style bits, font, colours and padding.
 * Painting hands the text to the window's text renderer inside the padded item rectangle.
 * EstimateSize measures the text with the renderer, the manager's measurer, or the fixed estimate
 * when there is no manager. Single-line labels size both axes from the text; multi-line ones only
 * their height, wrapping at the width their layout offers.
 */
#include "skinui/Label.h"

#include <algorithm>

#include "skinui/PaintManager.h"
#include "skinui/TextLayout.h"
#include "skinui/TextRenderer.h"

namespace SkinUI {
namespace {

const TFontInfo& FontOf(const CPaintManager* manager, int id) {
    // A default-constructed font is used for a label not attached to a manager.
    static const TFontInfo kFallback;
    return manager ? manager->GetFont(id) : kFallback;
}

ITextMeasurer& MeasurerOf(const CPaintManager* manager) {
    if (!manager) return EstimatingTextMeasurer();
    // The renderer measures as it draws, so it is used for measuring whenever the window has one.
    if (CTextRenderer* renderer = manager->GetTextRenderer()) return *renderer;
    return manager->GetTextMeasurer();
}

// This is a substring search, so keywords may come in any order and with any separators.
bool Has(const std::wstring& value, const wchar_t* word) {
    return value.find(word) != std::wstring::npos;
}

}  // namespace

void* CLabelUI::GetInterface(std::wstring_view name) {
    if (name == kLabelClass) return this;
    return CControlUI::GetInterface(name);
}

void CLabelUI::SetFont(int id) {
    font_ = id;
    Invalidate();
}

void CLabelUI::SetTextColor(Color color) {
    textColor_ = color;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(Color color) {
    disabledTextColor_ = color;
    Invalidate();
}

void CLabelUI::SetTextPadding(const CRect& padding) {
    textPadding_ = padding;
    // Text padding enters the estimated size, so the parent must lay out again.
    NeedParentUpdate();
}

Color CLabelUI::CurrentTextColor() const {
    // While a high-contrast theme is on, its colours replace the label's own.
    if (const platform::ContrastColors* colors = manager_ ? manager_->GetContrast() : nullptr) {
        return IsEnabled() ? colors->windowText : colors->grayText;
    }
    return IsEnabled() ? textColor_ : disabledTextColor_;
}

void CLabelUI::PaintContrast(Canvas& canvas, const platform::ContrastColors&) {
    PaintText(canvas);
}

void CLabelUI::PaintText(Canvas& canvas) {
    DrawLabelText(canvas, GetText(), CurrentTextColor(), textStyle_);
}

void CLabelUI::DrawLabelText(Canvas& canvas, std::wstring_view text, Color color, uint32_t style) {
    CTextRenderer* renderer = manager_ ? manager_->GetTextRenderer() : nullptr;
    if (!renderer || text.empty()) return;
    // 0 is the unset colour, so the window's default or disabled font colour is used instead.
    if (color == 0) {
        const TWindowSettings& settings = manager_->GetWindowSettings();
        color = IsEnabled() ? settings.defaultFontColor : settings.disabledFontColor;
    }
    renderer->DrawText(canvas, FontOf(manager_, font_), text, item_.Deflate(textPadding_), style,
                       color);
}

void CLabelUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    using namespace TextStyle;
    if (name == L"align") {
        // Every keyword present applies, in this order: "center right" is right.
        if (Has(value, L"left")) textStyle_ &= ~kHorizontalMask;
        if (Has(value, L"center")) textStyle_ = (textStyle_ & ~kHorizontalMask) | kCenter;
        if (Has(value, L"right")) textStyle_ = (textStyle_ & ~kHorizontalMask) | kRight;
        Invalidate();
    } else if (name == L"valign") {
        if (Has(value, L"top")) textStyle_ &= ~kVerticalMask;
        if (Has(value, L"vcenter")) textStyle_ = (textStyle_ & ~kVerticalMask) | kVCenter;
        if (Has(value, L"bottom")) textStyle_ = (textStyle_ & ~kVerticalMask) | kBottom;
        Invalidate();
    } else if (name == L"endellipsis") {
        textStyle_ = ParseBool(value) ? textStyle_ | kEndEllipsis : textStyle_ & ~kEndEllipsis;
        Invalidate();
    } else if (name == L"multiline") {
        // Multi-line turns on word breaking and drops single-line; off does the reverse.
        textStyle_ = ParseBool(value) ? (textStyle_ & ~kSingleLine) | kWordBreak
                                      : (textStyle_ & ~kWordBreak) | kSingleLine;
        // Wrapping changes the estimated height, so the parent lays out again.
        NeedParentUpdate();
    } else if (name == L"font") {
        SetFont(ParseInt(value));
    } else if (name == L"textcolor") {
        SetTextColor(ParseColor(value));
    } else if (name == L"disabledtextcolor") {
        SetDisabledTextColor(ParseColor(value));
    } else if (name == L"textpadding") {
        SetTextPadding(ParseExtentRect(value));
    } else if (name == L"showhtml") {
        showHtml_ = ParseBool(value);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

CSize CLabelUI::EstimateSize(CSize available) {
    CSize size{GetFixedWidth(), GetFixedHeight()};
    // Without text there is nothing to measure: an image-only label is sized
    // like a plain control, by its fixed size or by its layout.
    if ((size.cx > 0 && size.cy > 0) || GetText().empty()) return size;
    const TFontInfo& font = FontOf(manager_, font_);
    ITextMeasurer& measurer = MeasurerOf(manager_);
    const CRect& pad = textPadding_;
    if (!IsMultiLine()) {
        // E.g. a font 12 high with padding 2 above and 2 below gives 12 + 8 + 2 + 2 = 24.
        if (size.cy == 0)
            size.cy = Saturate(int64_t(measurer.FontHeight(font)) + 8 + pad.top + pad.bottom,
                               kMaxCoordinate);
        if (size.cx == 0) {
            // The width is the unwrapped width of the text plus the side padding.
            size.cx = Saturate(
                int64_t(MeasureText(measurer, font, GetText(), 0, false).cx) + pad.left + pad.right,
                kMaxCoordinate);
        }
        return size;
    }
    // Wrapped text takes the width its layout gives (0 here: a row shares out
    // what its fixed children leave, a column gives its own width) and is as
    // high as its lines at that width.
    if (size.cy == 0) {
        int64_t width = size.cx;
        if (width == 0) {
            // This is the width the layout offers, less the label's outer padding, kept within its
            // minimum and maximum.
            width = int64_t(available.cx) - GetPadding().left - GetPadding().right;
            width = std::max<int64_t>(GetMinWidth(), std::min<int64_t>(width, GetMaxWidth()));
        }
        // Drawing wraps at least one character a line; so does the measure.
        int textWidth =
            Saturate(std::max<int64_t>(width - pad.left - pad.right, 1), kMaxCoordinate);
        // This is the height of the text wrapped at textWidth; e.g. a width of 100 with side
        // padding 5 and 5 wraps at 90.
        int64_t textHeight = MeasureText(measurer, font, GetText(), textWidth, true).cy;
        size.cy = Saturate(textHeight + pad.top + pad.bottom, kMaxCoordinate);
    }
    return size;
}

}  // namespace SkinUI
