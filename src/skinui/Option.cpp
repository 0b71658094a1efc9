/*
 * Implements an option button. It keeps a selected flag mirrored in the kSelected bit of state_,
 * plus a group name under which the paint manager lists options that exclude one another.
 * SetManager enters the option in its group when the tree is initialised, so the group attribute
 * must be set before that call. Selected deselects the other members, notifies, repaints and
 * informs accessibility. The painters try the selected images or colours first and fall back to
 * the button's own painting.
 */
#include "skinui/Option.h"

#include <algorithm>

#include "skinui/PaintManager.h"

namespace SkinUI {

COptionUI::~COptionUI() = default;

void* COptionUI::GetInterface(std::wstring_view name) {
    if (name == kOptionClass) return this;
    return CButtonUI::GetInterface(name);
}

void COptionUI::SetManager(CPaintManager* manager, CControlUI* parent, bool init) {
    CButtonUI::SetManager(manager, parent, init);
    if (init && manager && !group_.empty()) manager->AddOptionGroup(group_, this);
}

void COptionUI::Selected(bool selected, bool sendEvent) {
    // Returning on no change also ends the recursion: deselecting an already deselected member
    // does nothing.
    if (selected_ == selected) return;
    selected_ = selected;
    // The kSelected bit is kept in step with selected_ so that state-based painting sees the
    // selection.
    state_ = selected ? state_ | kSelected : state_ & ~kSelected;
    if (manager_ && !group_.empty() && selected) {
        if (const auto* members = manager_->GetOptionGroup(group_)) {
            // Deselecting changes the group list of no one: walk a copy anyway,
            // a receiver of our event may rebuild the window.
            std::vector<CControlUI*> others = *members;
            for (CControlUI* other : others) {
                // Every group member must be a COptionUI for this cast. Passing false keeps the
                // others silent, so only the option being selected sends an event.
                if (other != this) static_cast<COptionUI*>(other)->Selected(false, false);
            }
        }
    }
    if (sendEvent && manager_) manager_->SendNotify(this, L"selectchanged");
    Invalidate();
    if (manager_) manager_->NotifyAccessible(platform::AccessibleEvent::kStateChange, this);
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) return false;
    // Inside a group a click never deselects, so the selected option stays selected; without a
    // group the click toggles.
    Selected(group_.empty() ? !selected_ : true);
    return true;
}

void COptionUI::SetEnabled(bool enabled) {
    CButtonUI::SetEnabled(enabled);
    // After the base has run, every state bit except kSelected is cleared.
    if (!enabled) state_ = selected_ ? kSelected : 0;
}

Color COptionUI::CurrentTextColor() const {
    // A selected text colour of 0 counts as unset.
    if (selected_ && selectedTextColor_) return selectedTextColor_;
    return CButtonUI::CurrentTextColor();
}

void COptionUI::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name == L"group") {
        group_ = value;
    } else if (name == L"selected") {
        // Selected only affects the rest of the group once manager_ and group_ are set. While
        // attributes are parsed before SetManager, this sets just the flag and the state bit.
        Selected(ParseBool(value));
    } else if (name == L"selectedimage") {
        SetImage(selectedImage_, value);
    } else if (name == L"selectedhotimage") {
        SetImage(selectedHotImage_, value);
    } else if (name == L"selectedbkcolor") {
        selectedBkColor_ = ParseColor(value);
    } else if (name == L"selectedtextcolor") {
        selectedTextColor_ = ParseColor(value);
    } else {
        CButtonUI::SetAttribute(name, value);
        // Attributes handled by the base skip the Invalidate below.
        return;
    }
    Invalidate();
}

void COptionUI::PaintContrast(Canvas& canvas, const platform::ContrastColors& colors) {
    constexpr int kBoxSize = 16;
    const uint32_t ink = ContrastInk(colors);
    if (state_ & kHot) canvas.FillRect(item_, colors.highlight);
    CRect box = ImageDest(GetNormalImage());
    // The item-sized destination is taken as "no image box", so a square of up to 16 pixels is
    // centred vertically at the left. For an item 24 high, size is 16 and top is item_.top + 4.
    if (box == item_) {
        const int size = std::min(kBoxSize, item_.Height());
        const int top = item_.top + (item_.Height() - size) / 2;
        box = {item_.left, top, item_.left + size, top + size};
    }
    canvas.DrawBorder(box, ink, {1, 1, 1, 1});
    // Deflating by 3 on each side leaves a 10 by 10 fill inside a 16-pixel box.
    if (selected_) canvas.FillRect(box.Deflate({3, 3, 3, 3}), ink);
    DrawLabelText(canvas, GetText(), ink, textStyle_);
}

void COptionUI::PaintStatusImage(Canvas& canvas) {
    bool drawn = false;
    if (selected_) {
        if (state_ & kHot) drawn = DrawImage(canvas, selectedHotImage_);
        if (!drawn) drawn = DrawImage(canvas, selectedImage_);
        // A colour whose top byte is zero, including the unset 0, draws no background.
        if (!drawn && (selectedBkColor_ >> 24)) {
            canvas.FillRect(item_, selectedBkColor_);
            drawn = true;
        }
    }
    if (!drawn) PaintButtonState(canvas, false);
    // The fore image is drawn last, over whatever state was painted.
    DrawImage(canvas, fore_);
}

}  // namespace SkinUI
