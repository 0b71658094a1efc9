#pragma once
// What a screen reader is told of a control: its name, role, states and value,
// and where it is. Both targets describe the same tree; the Windows build hands
// it to the system's accessibility interface.
#include <cstdint>
#include <string>
#include <vector>

#include "skinui/Geometry.h"

namespace SkinUI {

class CControlUI;

enum class AccessibleRole {
    kNone,  // layouts, images and empty text: not announced
    kDialog,
    kPushButton,
    kCheckBox,
    kEditableText,
    kProgressBar,
    kStaticText,
    kLink,
};

namespace accessible_state {
constexpr uint32_t kFocused = 0x01;
constexpr uint32_t kFocusable = 0x02;
constexpr uint32_t kChecked = 0x04;
constexpr uint32_t kUnavailable = 0x08;
constexpr uint32_t kInvisible = 0x10;
constexpr uint32_t kPressed = 0x20;
}  // namespace accessible_state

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
// Every control under root that has a role, in markup order; controls on
// hidden pages come too, marked invisible.
std::vector<AccessibleDescription> DescribeTree(const CControlUI& root);

// "push button", "check box", ...
const wchar_t* RoleText(AccessibleRole role);
// The states as "focused,focusable", or "-" for none.
std::wstring StateText(uint32_t state);

}  // namespace SkinUI
