// The keyboard of a skinned window: keys to the focused control, Tab and
// Shift+Tab among the tab stops, and the focus mark.
#include <algorithm>

#include "platform/Keyboard.h"
#include "skinui/Control.h"
#include "skinui/PaintManager.h"

namespace SkinUI {

namespace {

// The skin's blue (that of its buttons), with a white line inside that keeps
// the mark visible on a blue button.
constexpr uint32_t kFocusMarkColor = 0xFF227EFA;
constexpr uint32_t kFocusMarkInnerColor = 0xFFFFFFFF;
constexpr int kFocusMarkWidth = 2;
constexpr int kContrastMarkGap = 1;

void CollectTabStops(CControlUI* control, std::vector<CControlUI*>& stops) {
    if (!control->IsVisible() || !control->IsEnabled()) return;
    if (control->IsTabStop() && control->IsKeyboardEnabled()) stops.push_back(control);
    auto* container = static_cast<IContainerUI*>(control->GetInterface(kContainerInterface));
    if (!container) return;
    for (int i = 0; i < container->GetCount(); ++i) {
        CollectTabStops(container->GetItemAt(i), stops);
    }
}

}  // namespace

std::vector<CControlUI*> CPaintManager::TabStops() const {
    std::vector<CControlUI*> stops;
    if (root_) CollectTabStops(root_, stops);
    return stops;
}

void CPaintManager::MoveFocus(bool forward) {
    const std::vector<CControlUI*> stops = TabStops();
    if (stops.empty()) return;
    const auto at = std::find(stops.begin(), stops.end(), focus_);
    if (at == stops.end()) {
        SetFocus(forward ? stops.front() : stops.back());
        return;
    }
    const size_t count = stops.size();
    const size_t index = static_cast<size_t>(at - stops.begin());
    SetFocus(stops[forward ? (index + 1) % count : (index + count - 1) % count]);
}

bool CPaintManager::HandleKeys(uint32_t message, uintptr_t wParam) {
    namespace wm = platform::wm;
    namespace vk = platform::vk;
    // A focus left on a control its page has hidden is no focus: no key
    // reaches a control that cannot be seen.
    if (focus_ && !focus_->IsShown()) SetFocus(nullptr);
    if (message == wm::kKeyDown) {
        if (StartKeyboard(wParam)) return true;
        if (wParam == vk::kTab) {
            MoveFocus(!platform::IsShiftKeyDown());
            return true;
        }
    }
    // The character a Tab key press also makes moves nothing and types nothing.
    if (message == wm::kChar && wParam == L'\t') return true;
    if (!focus_) return false;
    SendEvent(focus_, message == wm::kChar ? EventType::Char : EventType::KeyDown, wParam);
    return true;
}

bool CPaintManager::StartKeyboard(uintptr_t key) {
    if (!focusMarkShown_) {
        focusMarkShown_ = true;
        InvalidateFocusMark();
    }
    // A page that took the focus when it was shown is no place for keys.
    if (focus_ && focus_->IsTabStop()) return false;
    const std::vector<CControlUI*> stops = TabStops();
    CControlUI* start = nullptr;
    if (std::find(stops.begin(), stops.end(), keyboardStart_) != stops.end()) {
        start = keyboardStart_;
    } else if (key == platform::vk::kTab && !stops.empty()) {
        start = stops.front();
    }
    if (!start) return false;
    // The key is spent on showing where the keyboard is: a first Return acts
    // on nothing the person has not seen focused.
    SetFocus(start);
    return true;
}

void CPaintManager::InvalidateFocusMark() {
    if (!focusMarkShown_ || !focus_) return;
    const int outside = contrast_ ? kContrastMarkGap + kFocusMarkWidth : 0;
    Invalidate(focus_->GetPos().Inflate({outside, outside, outside, outside}));
}

// Under a high-contrast theme the mark keeps clear of the control's own
// border: a ring in the theme's highlight colour one pixel outside it.
void CPaintManager::PaintContrastFocusMark(Canvas& canvas, const CRect& area) {
    constexpr int kOutside = kContrastMarkGap + kFocusMarkWidth;
    const CRect ring = focus_->GetPos().Inflate({kOutside, kOutside, kOutside, kOutside});
    const CSize round = focus_->GetBorderRound();
    canvas.PushClip(area);
    canvas.DrawRoundBorder(ring, contrast_->highlight, kFocusMarkWidth, round.cx + kOutside,
                           round.cy + kOutside);
    canvas.PopClip();
}

void CPaintManager::PaintFocusMark(Canvas& canvas, const CRect& area) {
    if (!focusMarkShown_ || !focus_ || !focus_->IsShown()) return;
    const CRect ring = focus_->GetPos();
    if (ring.Intersect(area).IsEmpty()) return;
    const CSize round = focus_->GetBorderRound();
    if (contrast_) {
        PaintContrastFocusMark(canvas, area);
        return;
    }
    canvas.PushClip(area);
    canvas.DrawRoundBorder(ring, kFocusMarkColor, kFocusMarkWidth, round.cx, round.cy);
    canvas.DrawRoundBorder(
        ring.Deflate({kFocusMarkWidth, kFocusMarkWidth, kFocusMarkWidth, kFocusMarkWidth}),
        kFocusMarkInnerColor, 1, std::max(0, round.cx - kFocusMarkWidth),
        std::max(0, round.cy - kFocusMarkWidth));
    canvas.PopClip();
}

}  // namespace SkinUI
