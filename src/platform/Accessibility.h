#pragma once
// What a window tells a screen reader: its content as elements with a name,
// a role, states, a value and a place, and the events that announce changes.
// Win32 hands it to the system's accessibility interface (MSAA); elsewhere the
// content is only read by our own tools, and the events go nowhere.
#include <cstdint>
#include <string>

#include "platform/Window.h"

namespace platform {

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

struct AccessibleElement {
    std::wstring name;
    AccessibleRole role = AccessibleRole::kNone;
    uint32_t state = 0;
    std::wstring value;
    WindowRect place;  // in the window's client area
};

// A window's content: element 0 is the window itself, elements 1 to Count()
// its parts in reading order. Called on the window's thread only.
class AccessibleContent {
public:
    virtual ~AccessibleContent() = default;
    virtual int Count() const = 0;
    // False when there is no such element.
    virtual bool Describe(int element, AccessibleElement& out) const = 0;
    // The part at a client point, 0 when only the window is there.
    virtual int ElementAt(int x, int y) const = 0;
    // The part that has the keyboard focus, 0 when none has.
    virtual int FocusedElement() const = 0;
    // Asks for what a click on the part does, with the same notifications,
    // soon after the call returns (a click may open a modal box); false when
    // the part does nothing or cannot now.
    virtual bool Activate(int element) = 0;
    // Gives the part the keyboard focus; false when it cannot take it.
    virtual bool Focus(int element) = 0;
};

// The answer to a window's WM_GETOBJECT: true with the result when the system
// asks for the content (Win32: the client object); false leaves the request
// to the default handling.
bool AnswerAccessibleRequest(WindowHandle window, uintptr_t wParam, intptr_t lParam,
                             AccessibleContent& content, intptr_t& result);
// The window is going: what screen readers still hold of it answers that it
// is gone, and never reaches the content again.
void DisconnectAccessible(WindowHandle window);

enum class AccessibleEvent {
    kFocus,
    kValueChange,
    kNameChange,
    kStateChange,
    kShow,
    kHide,
    kDialogStart,  // the window is a dialog that has just opened
    kDialogEnd,
};
// Tells screen readers of a change to an element of the window.
void NotifyAccessible(WindowHandle window, AccessibleEvent event, int element);

}  // namespace platform
