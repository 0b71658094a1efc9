#pragma once
// The system's own single-line edit box, laid over part of a window while an
// edit field has the focus, so that people get what they expect of a text box
// on that system: input-method composition in place, the system's caret,
// selection and context menu, and accessibility. Only Win32 has one; where
// Available() is false the toolkit's edit field edits itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Window.h"

namespace platform {

enum class NativeEditAlign { Left, Center, Right };

struct NativeEditFont {
    std::wstring face;
    int size = 12;  // character height in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct NativeEditOptions {
    std::wstring text;
    int maxChars = 255;
    bool password = false;
    wchar_t passwordChar = L'*';
    bool numberOnly = false;
    bool readOnly = false;
    bool enabled = true;
    bool selectAll = false;  // otherwise the caret goes to the end
    NativeEditAlign align = NativeEditAlign::Left;
    NativeEditFont font;
    // 0xAARRGGBB. With ownColors false the box keeps the system's colours.
    bool ownColors = false;
    uint32_t textColor = 0;
    uint32_t backColor = 0;
};

// Each runs synchronously while the system delivers the message that tells
// of it, and may destroy the box.
struct NativeEditCallbacks {
    std::function<void(const std::wstring& text)> changed;
    std::function<void()> returnPressed;  // Return never reaches the text
    std::function<void()> focusLost;
};

class NativeEditBox {
public:
    static bool Available();
    // A visible child of parent at rect (parent client coordinates) that has
    // the focus; null where the system has no such box or it failed.
    static std::unique_ptr<NativeEditBox> Open(WindowHandle parent, const WindowRect& rect,
                                               const NativeEditOptions& options,
                                               NativeEditCallbacks callbacks);
    // What the parent's procedure calls first: the notifications and colour
    // requests the system sends a box's parent. True when it was one of an
    // open box, with the parent's answer in result.
    static bool RouteParentMessage(WindowHandle parent, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam, intptr_t& result);

    // Closes the box; its window goes once the message being handled is
    // done, and the focus returns to the parent if the box still had it.
    // No callback runs from here on.
    virtual ~NativeEditBox() = default;
    virtual WindowHandle Handle() const = 0;
    virtual std::wstring Text() const = 0;
    // Replaces the text as the program sets it: no change is reported.
    virtual void SetText(const std::wstring& text) = 0;
    // A key message (WM_KEYDOWN, WM_CHAR) that reached the parent instead,
    // handled as if the box had received it.
    virtual void ForwardKey(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

}  // namespace platform
