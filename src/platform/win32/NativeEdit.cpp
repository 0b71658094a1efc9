// The system's edit box: a child window of class "Edit" whose procedure is
// subclassed for Return and the loss of the focus, while its parent hands
// over the change notifications and colour requests it receives for it.
#include "platform/NativeEdit.h"

#include <algorithm>
#include <utility>

#include "platform/win32/GdiFont.h"
#include "platform/win32/WindowHandles.h"

namespace platform {
namespace {

using win32::ToHandle;
using win32::ToHwnd;

// Posted to the box's window by the box's end, so that the window is
// destroyed only after the message that ended the box has returned.
constexpr UINT kDestroyLater = WM_APP + 1;

class Win32EditBox;

// What the window needs as long as it exists, which may be a message longer
// than the box object: it goes with WM_NCDESTROY.
struct EditLink {
    WNDPROC original = nullptr;
    Win32EditBox* box = nullptr;
    HFONT font = nullptr;
    HBRUSH brush = nullptr;  // null: the system's colours
    COLORREF textColor = 0;
    COLORREF backColor = 0;
};

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

EditLink* LinkOf(HWND hwnd) {
    if (!hwnd || GetWindowLongPtrW(hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(EditProc))
        return nullptr;
    return reinterpret_cast<EditLink*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

class Win32EditBox final : public NativeEditBox {
public:
    Win32EditBox(HWND hwnd, EditLink* link, NativeEditCallbacks callbacks)
        : hwnd_(hwnd), link_(link), callbacks_(std::move(callbacks)) {}
    ~Win32EditBox() override {
        if (!link_) return;
        link_->box = nullptr;
        if (hasFocus_) SetFocus(GetParent(hwnd_));
        PostMessageW(hwnd_, kDestroyLater, 0, 0);
    }
    WindowHandle Handle() const override { return link_ ? ToHandle(hwnd_) : 0; }
    std::wstring Text() const override {
        if (!link_) return {};
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
        text.resize(
            static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    void SetText(const std::wstring& text) override {
        if (!link_) return;
        settingText_ = true;
        SetWindowTextW(hwnd_, text.c_str());
        settingText_ = false;
    }
    void ForwardKey(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        if (link_) SendMessageW(hwnd_, message, wParam, lParam);
    }

    // The callbacks run from copies: each may destroy the box.
    void OnChange() {
        if (settingText_ || !callbacks_.changed) return;
        auto changed = callbacks_.changed;
        changed(Text());
    }
    void OnReturn() {
        if (auto returnPressed = callbacks_.returnPressed) returnPressed();
    }
    void OnFocus(bool gained) {
        hasFocus_ = gained;
        if (gained || !callbacks_.focusLost) return;
        auto focusLost = callbacks_.focusLost;
        focusLost();
    }
    void OnWindowGone() { link_ = nullptr; }

private:
    HWND hwnd_;
    EditLink* link_;
    NativeEditCallbacks callbacks_;
    bool hasFocus_ = false;
    bool settingText_ = false;
};

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* link = reinterpret_cast<EditLink*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    const WNDPROC original = link->original;
    switch (message) {
        case WM_KEYDOWN:
            // Tab moves the focus on, which the window's own keyboard does:
            // the box may close while the window handles it.
            if (wParam == VK_TAB) {
                SendMessageW(GetParent(hwnd), WM_KEYDOWN, wParam, lParam);
                return 0;
            }
            if (wParam != VK_RETURN) break;
            if (link->box) link->box->OnReturn();
            return 0;
        case WM_CHAR:
            // Return was reported with its key, Tab sent on; a line break or
            // a tab has no place in a single line, and the system would only
            // beep at it.
            if (wParam == L'\r' || wParam == L'\n' || wParam == L'\t') return 0;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const LRESULT result = CallWindowProcW(original, hwnd, message, wParam, lParam);
            if (link->box) link->box->OnFocus(message == WM_SETFOCUS);
            return result;
        }
        case kDestroyLater:
            DestroyWindow(hwnd);
            return 0;
        case WM_NCDESTROY: {
            if (link->box) link->box->OnWindowGone();
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            const LRESULT result = CallWindowProcW(original, hwnd, message, wParam, lParam);
            DeleteObject(link->font);
            if (link->brush) DeleteObject(link->brush);
            delete link;
            return result;
        }
        default:
            break;
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

COLORREF ToColorRef(uint32_t argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

DWORD EditStyle(const NativeEditOptions& options) {
    DWORD style = WS_CHILD | ES_AUTOHSCROLL;
    if (options.align == NativeEditAlign::Center) style |= ES_CENTER;
    if (options.align == NativeEditAlign::Right) style |= ES_RIGHT;
    if (options.password) style |= ES_PASSWORD;
    if (options.numberOnly) style |= ES_NUMBER;
    if (options.readOnly) style |= ES_READONLY;
    if (!options.enabled) style |= WS_DISABLED;
    return style;
}

}  // namespace

bool NativeEditBox::Available() {
    return true;
}

std::unique_ptr<NativeEditBox> NativeEditBox::Open(WindowHandle parent, const WindowRect& rect,
                                                   const NativeEditOptions& options,
                                                   NativeEditCallbacks callbacks) {
    const HWND hwnd = CreateWindowExW(0, L"Edit", options.text.c_str(), EditStyle(options),
                                      rect.left, rect.top, rect.Width(), rect.Height(),
                                      ToHwnd(parent), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) return nullptr;
    auto* link = new EditLink;
    const NativeEditFont& f = options.font;
    link->font = CreateGdiFont({f.face, f.size, f.bold, f.italic, f.underline});
    if (options.ownColors) {
        link->brush = CreateSolidBrush(ToColorRef(options.backColor));
        link->textColor = ToColorRef(options.textColor);
        link->backColor = ToColorRef(options.backColor);
    }
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(link->font), FALSE);
    SendMessageW(hwnd, EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(options.maxChars, 0)), 0);
    SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    if (options.password) SendMessageW(hwnd, EM_SETPASSWORDCHAR, options.passwordChar, 0);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(link));
    link->original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    auto box = std::make_unique<Win32EditBox>(hwnd, link, std::move(callbacks));
    link->box = box.get();
    ShowWindow(hwnd, SW_SHOWNA);
    SetFocus(hwnd);
    const LPARAM end = GetWindowTextLengthW(hwnd);
    SendMessageW(hwnd, EM_SETSEL, options.selectAll ? 0 : static_cast<WPARAM>(end), end);
    return box;
}

bool NativeEditBox::RouteParentMessage(WindowHandle parent, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam, intptr_t& result) {
    if (message != WM_COMMAND && message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
        return false;
    const HWND child = reinterpret_cast<HWND>(lParam);
    EditLink* link = LinkOf(child);
    if (!link || !link->box || GetParent(child) != ToHwnd(parent)) return false;
    if (message == WM_COMMAND) {
        if (HIWORD(wParam) != EN_CHANGE) return false;
        result = 0;
        link->box->OnChange();
        return true;
    }
    // Read-only boxes ask with WM_CTLCOLORSTATIC.
    if (!link->brush) return false;
    const HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, link->textColor);
    SetBkColor(dc, link->backColor);
    result = reinterpret_cast<intptr_t>(link->brush);
    return true;
}

}  // namespace platform
