/*
 * Drives a push button from pointer, keyboard and focus events through the bits in state_, and
 * draws it from those bits. DoEvent sets and clears the hot, pushed, captured and focused bits,
 * each change going through SetButtonState, which repaints. A completed press, by pointer or
 * keyboard, ends in Activate, which sends the "click" notification. SetAttribute fills the images
 * and colours from markup; the paint methods then pick image, fill and ink for the current bits,
 * with a separate path for the contrast theme.
 */
#include "skinui/Button.h"

#include "platform/Window.h"
#include "skinui/PaintManager.h"

namespace SkinUI {

void* CButtonUI::GetInterface(std::wstring_view name) {
    // Any other name is left to the label, so a button also answers every interface a label does.
    if (name == kButtonClass) return this;
    return CLabelUI::GetInterface(name);
}

void CButtonUI::SetButtonState(uint32_t state) {
    // Every state change repaints, which is why DoEvent never writes state_ directly.
    state_ = state;
    Invalidate();
}

void CButtonUI::SetEnabled(bool enabled) {
    CLabelUI::SetEnabled(enabled);
    // Disabling replaces all the bits with kDisabled, dropping hot, pushed, captured and focused;
    // enabling clears only kDisabled.
    state_ = enabled ? state_ & ~kDisabled : kDisabled;
}

Color CButtonUI::CurrentTextColor() const {
    Color color = IsEnabled() ? GetTextColor() : GetDisabledTextColor();
    // A colour of 0 counts as unset and leaves the earlier choice. Pushed outranks hot, and focus
    // outranks both: hot and focused with both colours set gives the focused colour.
    if ((state_ & kPushed) && pushedTextColor_) {
        color = pushedTextColor_;
    } else if ((state_ & kHot) && hotTextColor_) {
        color = hotTextColor_;
    }
    if ((state_ & kFocused) && focusedTextColor_) color = focusedTextColor_;
    return color;
}

void CButtonUI::DoEvent(TEventUI& event) {
    const bool inside = item_.Contains(event.x, event.y);
    switch (event.type) {
        case EventType::MouseEnter:
            // A disabled button neither lights up nor notifies.
            if (!IsEnabled()) break;
            SetButtonState(state_ | kHot);
            if (manager_) manager_->SendNotify(this, L"mouseenter");
            break;
        case EventType::MouseLeave:
            if (!IsEnabled()) break;
            SetButtonState(state_ & ~kHot);
            if (manager_) manager_->SendNotify(this, L"mouseleave");
            break;
        case EventType::ButtonDown:
        case EventType::DoubleClick:
            // The captured bit lets the moves and the release that follow act on this press.
            if (inside && IsEnabled()) SetButtonState(state_ | kPushed | kCaptured);
            break;
        case EventType::MouseMove:
            if (state_ & kCaptured) {
                // While held, the pushed look follows the pointer: it drops when the pointer
                // leaves the rectangle and comes back when it returns.
                SetButtonState(inside ? state_ | kPushed : state_ & ~kPushed);
            }
            break;
        case EventType::ButtonUp:
            if (state_ & kCaptured) {
                // The look is released first: a click may open a message box
                // that runs while this button waits.
                SetButtonState(state_ & ~(kPushed | kCaptured));
                // Releasing outside the rectangle cancels the click.
                if (inside && IsEnabled()) Activate();
            }
            break;
        case EventType::KeyDown:
            if ((event.key == platform::vk::kSpace || event.key == platform::vk::kReturn) &&
                IsFocused() && IsEnabled() && IsKeyboardEnabled()) {
                Activate();
            }
            break;
        case EventType::SetCursor:
            // The hand shows even over a disabled button.
            platform::SetMouseCursor(platform::Cursor::Hand);
            break;
        case EventType::SetFocus:
            SetButtonState(state_ | kFocused);
            // The label still receives focus events after the button records its own bit.
            CLabelUI::DoEvent(event);
            break;
        case EventType::KillFocus:
            SetButtonState(state_ & ~kFocused);
            CLabelUI::DoEvent(event);
            break;
        default:
            CLabelUI::DoEvent(event);
            break;
    }
}

bool CButtonUI::Activate() {
    // A hidden or disabled button sends nothing, so keyboard and accessibility clicks on it do
    // nothing.
    if (!IsVisible() || !IsEnabled()) return false;
    if (manager_) manager_->SendNotify(this, L"click");
    return true;
}

void CButtonUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    struct ImageName {
        const wchar_t* name;
        // A pointer to member, so one table maps each attribute name to the image it fills.
        TImageAttr CButtonUI::*image;
    };
    static const ImageName kImages[] = {
        {L"normalimage", &CButtonUI::normal_},     {L"hotimage", &CButtonUI::hot_},
        {L"pushedimage", &CButtonUI::pushed_},     {L"focusedimage", &CButtonUI::focusedImage_},
        {L"disabledimage", &CButtonUI::disabled_}, {L"foreimage", &CButtonUI::fore_},
        {L"hotforeimage", &CButtonUI::hotFore_},   {L"pushedforeimage", &CButtonUI::pushedFore_},
    };
    for (const ImageName& entry : kImages) {
        if (name == entry.name) {
            SetImage(this->*entry.image, value);
            Invalidate();
            return;
        }
    }
    if (name == L"hotbkcolor") {
        hotBkColor_ = ParseColor(value);
    } else if (name == L"pushedbkcolor") {
        pushedBkColor_ = ParseColor(value);
    } else if (name == L"disabledbkcolor") {
        disabledBkColor_ = ParseColor(value);
    } else if (name == L"hottextcolor") {
        hotTextColor_ = ParseColor(value);
    } else if (name == L"pushedtextcolor") {
        pushedTextColor_ = ParseColor(value);
    } else if (name == L"focusedtextcolor") {
        focusedTextColor_ = ParseColor(value);
    } else if (name == L"fadedelta") {
        fadeDelta_ = ParseInt(value);
    } else {
        // The return skips the Invalidate below and leaves any repaint to the label.
        CLabelUI::SetAttribute(name, value);
        return;
    }
    Invalidate();
}

void CButtonUI::PaintButtonState(Canvas& canvas, bool allowPushed) {
    auto stateImage = [&](Color background, TImageAttr& image) {
        // The fill is drawn only when the colour's top byte is nonzero, so an unset colour of 0
        // fills nothing.
        if (background >> 24) canvas.FillRect(item_, background);
        // A missing state image falls back to the normal image.
        if (!DrawImage(canvas, image)) DrawImage(canvas, normal_);
    };
    if (!IsEnabled()) {
        stateImage(disabledBkColor_, disabled_);
    } else if (allowPushed && (state_ & kPushed)) {
        stateImage(pushedBkColor_, pushed_);
        DrawImage(canvas, pushedFore_);
    } else if (state_ & kHot) {
        stateImage(hotBkColor_, hot_);
        DrawImage(canvas, hotFore_);
    } else if (state_ & kFocused) {
        // Focus has no fill colour, only its own image.
        if (!DrawImage(canvas, focusedImage_)) DrawImage(canvas, normal_);
    } else {
        DrawImage(canvas, normal_);
    }
}

uint32_t CButtonUI::ContrastInk(const platform::ContrastColors& colors) const {
    if (!IsEnabled()) return colors.grayText;
    return state_ & (kHot | kPushed) ? colors.highlightText : colors.windowText;
}

void CButtonUI::PaintContrast(Canvas& canvas, const platform::ContrastColors& colors) {
    const bool lit = IsEnabled() && (state_ & (kHot | kPushed));
    const uint32_t ink = ContrastInk(colors);
    // The face matches the ink ContrastInk picked: highlight behind highlight text, button face
    // behind window or gray text.
    canvas.FillRect(item_, lit ? colors.highlight : colors.buttonFace);
    if (GetText().empty()) {
        // An image-only button draws its fore image in the ink, or its normal image when there is
        // no fore image.
        if (!DrawImage(canvas, fore_, nullptr, ink)) DrawImage(canvas, normal_, nullptr, ink);
    } else {
        DrawLabelText(canvas, GetText(), ink, textStyle_);
    }
    const CSize round = GetBorderRound();
    // A rounded border needs both radii positive; otherwise a plain border 1 pixel wide on each
    // side.
    if (round.cx > 0 && round.cy > 0) {
        canvas.DrawRoundBorder(item_, ink, 1, round.cx, round.cy);
    } else {
        canvas.DrawBorder(item_, ink, {1, 1, 1, 1});
    }
}

void CButtonUI::PaintStatusImage(Canvas& canvas) {
    // Passing true lets the pushed state show; the fore image goes on last, over the state image.
    PaintButtonState(canvas, true);
    DrawImage(canvas, fore_);
}

}  // namespace SkinUI
