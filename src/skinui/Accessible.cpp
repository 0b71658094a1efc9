/*
 * Turns a tree of controls into what a screen reader announces. Describe builds one control's
 * entry. DescribeTree walks the tree depth-first, each parent before its children, and keeps the
 * controls whose role is not kNone. AccessibleIndex repeats that walk to find a control's 1-based
 * place in that list. A role the window sets on a control wins over the role its class implies,
 * but states and values always follow the class, so the casts to button, option and progress types
 * follow the class too.
 */
#include "skinui/Accessible.h"

#include <utility>

#include "skinui/Button.h"
#include "skinui/Control.h"
#include "skinui/Option.h"
#include "skinui/Progress.h"

namespace SkinUI {

namespace {

// A label is static text only when it has text. An empty label, like any class not listed here, is
// announced only when the window gives it a role.
AccessibleRole ClassRole(const CControlUI& control) {
    const wchar_t* kind = control.GetClass();
    if (kind == kButtonClass) return AccessibleRole::kPushButton;
    if (kind == kOptionClass || kind == kCheckBoxClass) return AccessibleRole::kCheckBox;
    if (kind == kEditClass) return AccessibleRole::kEditableText;
    if (kind == kProgressClass) return AccessibleRole::kProgressBar;
    if (kind == kLabelClass && !control.GetText().empty()) return AccessibleRole::kStaticText;
    return AccessibleRole::kNone;
}

uint32_t States(const CControlUI& control, AccessibleRole role) {
    namespace st = accessible_state;
    uint32_t state = 0;
    const bool shown = control.IsShown();
    if (!shown) state |= st::kInvisible;
    if (!control.IsEnabled()) state |= st::kUnavailable;
    if (control.IsFocused()) state |= st::kFocused;
    // Focusable needs all four: shown, enabled, a tab stop and keyboard-enabled. Focus is tested
    // apart from visibility, so a hidden control can still be marked focused.
    if (shown && control.IsEnabled() && control.IsTabStop() && control.IsKeyboardEnabled()) {
        state |= st::kFocusable;
    }
    // The cast relies on role being the class role, which Describe passes instead of RoleOf.
    if (role == AccessibleRole::kCheckBox && static_cast<const COptionUI&>(control).IsSelected()) {
        state |= st::kChecked;
    }
    if (role == AccessibleRole::kPushButton &&
        (static_cast<const CButtonUI&>(control).GetButtonState() & CButtonUI::kPushed)) {
        state |= st::kPressed;
    }
    return state;
}

// Null for a control that is not a container; the const_cast is there only because GetInterface is
// not const.
const IContainerUI* Container(const CControlUI& control) {
    return static_cast<IContainerUI*>(
        const_cast<CControlUI&>(control).GetInterface(kContainerInterface));
}

// Nothing is pruned: children of hidden or unannounced containers are still visited, which is how
// hidden pages come out marked invisible.
void Collect(const CControlUI& control, std::vector<AccessibleDescription>& out) {
    AccessibleDescription description = Describe(control);
    if (description.role != AccessibleRole::kNone) out.push_back(std::move(description));
    const IContainerUI* container = Container(control);
    if (!container) return;
    for (int i = 0; i < container->GetCount(); ++i) Collect(*container->GetItemAt(i), out);
}

// Counts the announced controls up to the one sought; true once it is found.
bool CountUpTo(const CControlUI& at, const CControlUI& sought, int& count) {
    // Uses the same RoleOf test that decides membership in Collect, so counts match positions in
    // DescribeTree; the sought control counts itself when it has a role.
    if (RoleOf(at) != AccessibleRole::kNone) ++count;
    if (&at == &sought) return true;
    const IContainerUI* container = Container(at);
    for (int i = 0; container && i < container->GetCount(); ++i) {
        if (CountUpTo(*container->GetItemAt(i), sought, count)) return true;
    }
    return false;
}

}  // namespace

AccessibleRole RoleOf(const CControlUI& control) {
    const AccessibleRole given = control.GetAccessibleRole();
    return given != AccessibleRole::kNone ? given : ClassRole(control);
}

AccessibleDescription Describe(const CControlUI& control) {
    AccessibleDescription description;
    description.control = &control;
    // Kept apart from the announced role so that a control the window calls something else is
    // still named, stated and valued by its class.
    const AccessibleRole own = ClassRole(control);
    description.role = RoleOf(control);
    // An edit field's text is its value, not its name.
    if (!control.GetText().empty() && own != AccessibleRole::kEditableText) {
        description.name = control.GetText();
    } else if (!control.GetToolTip().empty()) {
        description.name = control.GetToolTip();
    } else {
        // The last choice, possibly empty, in which case the control is announced without a name.
        description.name = control.GetAccessibleName();
    }
    // The states and value follow what the control is, whatever it is called.
    description.state = States(control, own);
    if (own == AccessibleRole::kProgressBar) {
        // For example, a Percent of 42 reads "42%".
        description.value =
            std::to_wstring(static_cast<const CProgressUI&>(control).Percent()) + L"%";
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

int AccessibleIndex(const CControlUI& root, const CControlUI& control) {
    int count = 0;
    const bool found = CountUpTo(root, control, count);
    // Example: a root with no role holding button A, an empty label and button B; seeking B counts
    // A as 1 and B as 2, so 2 comes back. A control with no role, or one not under root, gives 0.
    return found && RoleOf(control) != AccessibleRole::kNone ? count : 0;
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
    // Reached for kNone and for any value that is not an enumerator.
    return L"none";
}

std::wstring StateText(uint32_t state) {
    namespace st = accessible_state;
    // The order of this table, not the order of the bits, sets the order in the text.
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
    // Example: 0 gives "-"; kChecked with kPressed gives "checked,pressed".
    return text.empty() ? L"-" : text;
}

}  // namespace SkinUI
