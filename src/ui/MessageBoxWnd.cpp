/*
 * Runs the skinned modal message box. ShowMessageBox creates the window over its owner, fills in
 * its texts, centres it, hands it to the process-wide observer and then runs it modally. The
 * result it returns is the value OnClick stored in result_. InitWindow must run before any click,
 * because it caches the named controls that OnClick compares senders against. The box announces
 * itself to accessibility clients when it is shown and again when it is destroyed.
 */
#include "ui/MessageBoxWnd.h"

#include "skinui/Control.h"
#include "ui/AccessibleNames.h"

namespace ws = platform::ws;
namespace wm = platform::wm;

namespace {

// A function-local static, so the observer is built on first use and can be set or read from any
// other static's initialisation.
MessageBoxObserver& Observer() {
    static MessageBoxObserver observer;
    return observer;
}

}  // namespace

CMessageBoxWnd::CMessageBoxWnd(const std::wstring& skinFile)
    : CSkinFrame(SkinUI::InstallerFrameSettings(skinFile)) {}

void CMessageBoxWnd::InitWindow() {
    CSkinFrame::InitWindow();
    // Created without extended styles, the box is never topmost: it stays
    // with its owner.
    platform::SetWindowStyle(
        hwnd_, (platform::GetWindowStyle(hwnd_) & ~(ws::kCaption | ws::kMaximizeBox)) |
                   ws::kClipSiblings | ws::kClipChildren);
    // FindControl can give null when the skin lacks a name: SetTexts checks the labels, and
    // OnClick never matches a null button because a null sender returns first.
    okButton_ = pm_.FindControl(L"okBtn");
    cancelButton_ = pm_.FindControl(L"cancelBtn");
    textLabel_ = pm_.FindControl(L"textLbl");
    captionLabel_ = pm_.FindControl(L"captionLbl");
    pm_.SetKeyboardStart(okButton_);
    NameImageControls(pm_);
}

void CMessageBoxWnd::SetTexts(const std::optional<std::wstring>& text,
                              const std::optional<std::wstring>& caption) {
    if (text && textLabel_) textLabel_->SetText(*text);
    if (caption && captionLabel_) captionLabel_->SetText(*caption);
}

void CMessageBoxWnd::OnClick(SkinUI::TNotifyMsg& msg) {
    // This early return keeps a null sender from equalling a button member that FindControl left
    // null.
    if (!msg.sender) return;
    if (msg.sender == okButton_) {
        result_ = kConfirmed;
        Close(kConfirmed);
    } else if (msg.sender == cancelButton_) {
        result_ = kCancelled;
        Close(kCancelled);
    } else {
        // Any other button, such as the title bar's close, goes to the base class first, and then
        // the result is set to 2.
        CSkinFrame::OnClick(msg);
        result_ = kOtherButton;
    }
}

intptr_t CMessageBoxWnd::HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                             bool& handled) {
    // A nonzero wParam means the window is being shown, so hiding it does not announce a dialog
    // start.
    if (message == wm::kShowWindow && wParam) {
        pm_.NotifyAccessible(platform::AccessibleEvent::kDialogStart, nullptr);
    }
    return CSkinFrame::HandleCustomMessage(message, wParam, lParam, handled);
}

intptr_t CMessageBoxWnd::OnDestroy(uintptr_t wParam, intptr_t lParam, bool& handled) {
    pm_.NotifyAccessible(platform::AccessibleEvent::kDialogEnd, nullptr);
    return CSkinFrame::OnDestroy(wParam, lParam, handled);
}

int ShowMessageBox(platform::WindowHandle owner, const std::wstring& skinFile,
                   const std::optional<std::wstring>& text,
                   const std::optional<std::wstring>& caption) {
    CMessageBoxWnd box(skinFile);
    // A box that cannot be created reports 1, the same as one the system closes, since result_
    // also starts at kCancelled.
    if (!box.Create(owner, L"消息框", ws::kVisible | ws::kOverlappedWindow, 0))
        return CMessageBoxWnd::kCancelled;
    box.SetTexts(text, caption);
    box.CenterWindow();
    // The observer runs after the texts and centring, so it sees the box as it will appear; an
    // empty observer is skipped.
    if (Observer()) Observer()(box);
    box.ShowModal();
    return box.GetResult();
}

MessageBoxObserver SetMessageBoxObserver(MessageBoxObserver observer) {
    // Moving the old observer out before assigning lets the caller restore it later by passing the
    // returned value back.
    MessageBoxObserver previous = std::move(Observer());
    Observer() = std::move(observer);
    return previous;
}
