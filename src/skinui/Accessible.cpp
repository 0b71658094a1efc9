#include "skinui/Accessible.h"

#include <utility>

#include "skinui/Button.h"
#include "skinui/Control.h"
#include "skinui/Option.h"
#include "skinui/Progress.h"

namespace SkinUI {

namespace {

AccessibleRole ClassRole(const CControlUI& control) {
    const wchar_t* kind = control.GetClass();
    if (kind == kButtonClass) return AccessibleRole::kPushButton;
    if (kind == kOptionClass || kind == kCheckBoxClass) return AccessibleRole::kCheckBox;
    if (kind == kEditClass) return AccessibleRole::kEditableText;
    if (kind == kProgressClass) return AccessibleRole::kProgressBar;
    if (kind == kLabelClass && !control.GetText().empty()) return AccessibleRole::kStaticText;
    return AccessibleRole::kNone;
}

// A whole percent of the way from the bar's minimum to its maximum.
std::wstring ProgressValue(const CProgressUI& bar) {
    const int span = bar.GetMaxValue() - bar.GetMinValue();
    const int percent = span > 0 ? (bar.GetValue() - bar.GetMinValue()) * 100 / span : 0;
    return std::to_wstring(percent) + L"%";
}

uint32_t States(const CControlUI& control, AccessibleRole role) {
    namespace st = accessible_state;
    uint32_t state = 0;
    const bool shown = control.IsShown();
    if (!shown) state |= st::kInvisible;
    if (!control.IsEnabled()) state |= st::kUnavailable;
    if (control.IsFocused()) state |= st::kFocused;
    if (shown && control.IsEnabled() && control.IsTabStop() && control.IsKeyboardEnabled()) {
        state |= st::kFocusable;
    }
    if (role == AccessibleRole::kCheckBox && static_cast<const COptionUI&>(control).IsSelected()) {
        state |= st::kChecked;
    }
    if (role == AccessibleRole::kPushButton &&
        (static_cast<const CButtonUI&>(control).GetButtonState() & CButtonUI::kPushed)) {
        state |= st::kPressed;
    }
    return state;
}

void Collect(const CControlUI& control, std::vector<AccessibleDescription>& out) {
    AccessibleDescription description = Describe(control);
    if (description.role != AccessibleRole::kNone) out.push_back(std::move(description));
    auto* container = static_cast<IContainerUI*>(
        const_cast<CControlUI&>(control).GetInterface(kContainerInterface));
    if (!container) return;
    for (int i = 0; i < container->GetCount(); ++i) Collect(*container->GetItemAt(i), out);
}

}  // namespace

AccessibleDescription Describe(const CControlUI& control) {
    AccessibleDescription description;
    description.control = &control;
    const AccessibleRole own = ClassRole(control);
    description.role =
        control.GetAccessibleRole() != AccessibleRole::kNone ? control.GetAccessibleRole() : own;
    // An edit field's text is its value, not its name.
    if (!control.GetText().empty() && own != AccessibleRole::kEditableText) {
        description.name = control.GetText();
    } else if (!control.GetToolTip().empty()) {
        description.name = control.GetToolTip();
    } else {
        description.name = control.GetAccessibleName();
    }
    // The states and value follow what the control is, whatever it is called.
    description.state = States(control, own);
    if (own == AccessibleRole::kProgressBar) {
        description.value = ProgressValue(static_cast<const CProgressUI&>(control));
    } else if (own == AccessibleRole::kEditableText) {
        description.value = control.GetText();
    }
    description.place = control.GetPos();
    return description;
}

std::vector<AccessibleDescription> DescribeTree(const CControlUI& root) {
    std::vector<AccessibleDescription> out;
    Collect(root, out);
    return out;
}

const wchar_t* RoleText(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::kDialog:
            return L"dialog";
        case AccessibleRole::kPushButton:
            return L"push button";
        case AccessibleRole::kCheckBox:
            return L"check box";
        case AccessibleRole::kEditableText:
            return L"editable text";
        case AccessibleRole::kProgressBar:
            return L"progress bar";
        case AccessibleRole::kStaticText:
            return L"static text";
        case AccessibleRole::kLink:
            return L"link";
        case AccessibleRole::kNone:
            break;
    }
    return L"none";
}

std::wstring StateText(uint32_t state) {
    namespace st = accessible_state;
    static const std::pair<uint32_t, const wchar_t*> kNames[] = {
        {st::kFocused, L"focused"},     {st::kFocusable, L"focusable"},
        {st::kChecked, L"checked"},     {st::kUnavailable, L"unavailable"},
        {st::kInvisible, L"invisible"}, {st::kPressed, L"pressed"},
    };
    std::wstring text;
    for (const auto& [bit, name] : kNames) {
        if (!(state & bit)) continue;
        if (!text.empty()) text += L",";
        text += name;
    }
    return text.empty() ? L"-" : text;
}

}  // namespace SkinUI
