/*
 * Serves a skinned window to the platform's accessibility layer as a flat list of elements.
 * Element 0 is the window itself, shown as a dialog. Elements 1 to Count are the entries of
 * DescribeTree over the paint manager's root, in the same order. Nothing is cached: each query
 * walks the tree again, so a number matches the tree as it is at that call. Activate checks a part
 * and posts a message carrying its number; Click presses the part directly.
 */
#include "skinui/AccessibleContent.h"

#include <optional>
#include <utility>

#include "skinui/Accessible.h"
#include "skinui/Button.h"
#include "skinui/Control.h"
#include "skinui/PaintManager.h"

namespace SkinUI {

namespace {

// Without a root there are no parts, so Count is 0 and only element 0 exists.
std::vector<AccessibleDescription> Parts(const CPaintManager& manager) {
    const CControlUI* root = manager.GetRoot();
    return root ? DescribeTree(*root) : std::vector<AccessibleDescription>{};
}

// Part number element (counted from 1), when there is one.
std::optional<AccessibleDescription> Part(const CPaintManager& manager, int element) {
    std::vector<AccessibleDescription> parts = Parts(manager);
    // Example: with three parts, element 3 gives parts[2]; 0, negative numbers and 4 give nothing.
    if (element < 1 || element > static_cast<int>(parts.size())) return std::nullopt;
    return std::move(parts[static_cast<size_t>(element - 1)]);
}

// The control of a part; null when there is no such part.
CControlUI* PartControl(const CPaintManager& manager, int element) {
    const std::optional<AccessibleDescription> part = Part(manager, element);
    return part ? const_cast<CControlUI*>(part->control) : nullptr;
}

}  // namespace

int CAccessibleContent::Count() const {
    return static_cast<int>(Parts(manager_).size());
}

bool CAccessibleContent::Describe(int element, platform::AccessibleElement& out) const {
    namespace st = accessible_state;
    const platform::WindowHandle window = manager_.GetPaintWindow();
    if (element == 0) {
        out.name = platform::GetWindowTitle(window);
        out.role = AccessibleRole::kDialog;
        out.state = st::kFocusable;
        // The window is reported focused only while it holds system focus and no control inside it
        // has focus.
        if (platform::GetFocusedWindow() == window && !manager_.GetFocus())
            out.state |= st::kFocused;
        out.value.clear();
        out.place = platform::GetClientRectangle(window);
        return true;
    }
    const std::optional<AccessibleDescription> part = Part(manager_, element);
    if (!part) return false;
    out.name = part->name;
    out.role = part->role;
    out.state = part->state;
    out.value = part->value;
    // The skin's rectangle is copied field by field into the platform's rectangle type.
    out.place = {part->place.left, part->place.top, part->place.right, part->place.bottom};
    return true;
}

int CAccessibleContent::ElementAt(int x, int y) const {
    // The last shown part under the point: later controls are drawn over
    // earlier ones.
    const std::vector<AccessibleDescription> parts = Parts(manager_);
    // Counts down from the end; i-- > 0 tests before it decrements, so i reaches 0 without
    // wrapping.
    for (size_t i = parts.size(); i-- > 0;) {
        if (parts[i].state & accessible_state::kInvisible) continue;
        // The places are client-area rectangles, so x and y must be client coordinates too; the
        // result is 1-based like every element number.
        if (parts[i].place.Contains(x, y)) return static_cast<int>(i + 1);
    }
    // No part under the point, which names the window itself.
    return 0;
}

int CAccessibleContent::FocusedElement() const {
    const CControlUI* root = manager_.GetRoot();
    const CControlUI* focus = manager_.GetFocus();
    // Also 0, the window, when the focused control is not announced.
    return root && focus ? AccessibleIndex(*root, *focus) : 0;
}

namespace {

// The button of a part that a click would press now; null otherwise.
CButtonUI* ClickableButton(const CPaintManager& manager, int element) {
    CControlUI* control = PartControl(manager, element);
    if (!control || !control->IsShown() || !control->IsEnabled()) return nullptr;
    // Null too when the control answers no button interface.
    return static_cast<CButtonUI*>(control->GetInterface(kButtonClass));
}

}  // namespace

bool CAccessibleContent::Activate(int element) {
    // Checked now so a bad number fails at once; Click looks the part up again when the message is
    // handled.
    if (!ClickableButton(manager_, element)) return false;
    return platform::PostWindowMessage(manager_.GetPaintWindow(),
                                       CPaintManager::kAccessibleActionMessage,
                                       static_cast<uintptr_t>(element), 0);
}

void CAccessibleContent::Click(int element) {
    if (CButtonUI* button = ClickableButton(manager_, element)) button->Activate();
}

bool CAccessibleContent::Focus(int element) {
    CControlUI* control = PartControl(manager_, element);
    if (!control || !control->IsShown() || !control->IsTabStop()) return false;
    manager_.SetFocus(control);
    // SetFocus may leave focus elsewhere, so success is judged by where the focus actually ended
    // up.
    return manager_.GetFocus() == control;
}

}  // namespace SkinUI
