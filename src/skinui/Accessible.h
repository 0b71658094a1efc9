#pragma once
// What a screen reader is told of a control: its name, role, states and value,
// and where it is. Both targets describe the same tree; the Windows build hands
// it to the system's accessibility interface.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Accessibility.h"
#include "skinui/Geometry.h"

namespace SkinUI {

class CControlUI;

using platform::AccessibleRole;
namespace accessible_state = platform::accessible_state;

struct AccessibleDescription {
    const CControlUI* control = nullptr;
    std::wstring name;
    AccessibleRole role = AccessibleRole::kNone;
    uint32_t state = 0;
    std::wstring value;
    CRect place;  // in the window's client area
};

// The name is the control's text (not an edit field's, which is its value),
// else its tooltip, else the name the window gave it; the role comes from its class unless the
// window gave another.
AccessibleDescription Describe(const CControlUI& control);
// The role the control is announced with; kNone when it is not.
AccessibleRole RoleOf(const CControlUI& control);
// Every control under root that has a role, in markup order; controls on
// hidden pages come too, marked invisible.
std::vector<AccessibleDescription> DescribeTree(const CControlUI& root);

// Where the control comes in DescribeTree of root, counted from 1; 0 when it
// is not there.
int AccessibleIndex(const CControlUI& root, const CControlUI& control);

// "push button", "check box", ...
const wchar_t* RoleText(AccessibleRole role);
// The states as "focused,focusable", or "-" for none.
std::wstring StateText(uint32_t state);

}  // namespace SkinUI
