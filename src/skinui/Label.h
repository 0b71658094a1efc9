#pragma once
#include "skinui/Control.h"
#include "skinui/TextStyle.h"

namespace SkinUI {

// A control with text: alignment, font, colours and text padding. A label
// without fixed size estimates it from its text; one without text asks only
// for its fixed size, as a plain control does.
class CLabelUI : public CControlUI {
public:
    CLabelUI() = default;

    const wchar_t* GetClass() const override { return kLabelClass; }
    void* GetInterface(std::wstring_view name) override;

    uint32_t GetTextStyle() const { return textStyle_; }
    int GetFont() const { return font_; }
    void SetFont(int id);
    Color GetTextColor() const { return textColor_; }
    void SetTextColor(Color color);
    Color GetDisabledTextColor() const { return disabledTextColor_; }
    void SetDisabledTextColor(Color color);
    const CRect& GetTextPadding() const { return textPadding_; }
    void SetTextPadding(const CRect& padding);
    bool IsShowHtml() const { return showHtml_; }
    bool IsMultiLine() const { return (textStyle_ & TextStyle::kSingleLine) == 0; }
    // The colour of the text in the current state; 0 stands for the window's
    // default (or disabled) font colour.
    // The colour text is drawn in: the high-contrast theme's while one is on.
    virtual Color CurrentTextColor() const;

    void SetAttribute(const std::wstring& name, const std::wstring& value) override;
    CSize EstimateSize(CSize available) override;

protected:
    explicit CLabelUI(uint32_t textStyle) : textStyle_(textStyle) {}
    void PaintText(Canvas& canvas) override;
    void PaintContrast(Canvas& canvas, const platform::ContrastColors& colors) override;
    // Draws text in the text rectangle (the item rectangle minus the text
    // padding) with the label's font; nothing without a text renderer.
    void DrawLabelText(Canvas& canvas, std::wstring_view text, Color color, uint32_t style);
    uint32_t textStyle_ = TextStyle::kVCenter | TextStyle::kSingleLine;

private:
    int font_ = -1;
    Color textColor_ = 0;
    Color disabledTextColor_ = 0;
    CRect textPadding_;
    bool showHtml_ = false;
};

}  // namespace SkinUI
