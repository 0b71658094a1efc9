/*
 * Wraps one native window whose messages reach this object. Create hands the object to the
 * platform as the window's procedure. WindowProc records the handle on WM_NCCREATE, passes each
 * message to the virtual HandleMessage, and on WM_NCDESTROY clears the handle before
 * OnFinalMessage runs. ShowModal runs a private message loop, and CPaintManager::TranslateMessage
 * sees each queued message before it is dispatched. The remaining methods act on hwnd_, so they
 * depend on WindowProc having set it.
 */
#include "skinui/NativeWindow.h"

#include <algorithm>

#include "skinui/PaintManager.h"

namespace SkinUI {

namespace wm = platform::wm;

platform::WindowHandle CNativeWindow::Create(platform::WindowHandle parent,
                                             const std::wstring& title, uint32_t style,
                                             uint32_t exStyle, int x, int y, int cx, int cy) {
    platform::CreateParams params;
    params.owner = parent;
    params.title = title;
    params.style = style;
    params.exStyle = exStyle;
    params.x = x;
    params.y = y;
    params.width = cx;
    params.height = cy;
    // The object is passed as the window's procedure. The returned handle is not stored here;
    // hwnd_ is set by WindowProc when WM_NCCREATE arrives.
    return platform::CreateNativeWindow({GetWindowClassName(), GetClassStyle()}, params, this);
}

intptr_t CNativeWindow::WindowProc(platform::WindowHandle window, uint32_t message,
                                   uintptr_t wParam, intptr_t lParam) {
    // hwnd_ is set before HandleMessage sees this message, so handlers that use hwnd_ can run
    // during creation.
    if (message == wm::kNcCreate) hwnd_ = window;
    if (message == wm::kNcDestroy) {
        // Default processing runs while hwnd_ still names the window. hwnd_ is then cleared before
        // OnFinalMessage, so an override may delete or reuse the object. Only the saved local
        // result is returned afterwards.
        const intptr_t result = platform::DefaultWindowProc(window, message, wParam, lParam);
        hwnd_ = 0;
        OnFinalMessage(window);
        return result;
    }
    return HandleMessage(message, wParam, lParam);
}

intptr_t CNativeWindow::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::DefaultWindowProc(hwnd_, message, wParam, lParam);
}

void CNativeWindow::OnFinalMessage(platform::WindowHandle) {}

uint32_t CNativeWindow::ShowModal() {
    const platform::WindowHandle window = hwnd_;
    const platform::WindowHandle owner = platform::GetWindowOwner(window);
    platform::ShowNativeWindow(window, platform::sw::kShowNormal);
    // The owner is disabled so that it takes no input while the modal window is up.
    if (owner) platform::EnableNativeWindow(owner, false);
    uint32_t result = 0;
    bool quit = false;
    int exitCode = 0;
    platform::QueuedMessage message;
    // The loop ends when the window is destroyed, not when it receives WM_CLOSE. A close is only
    // dispatched here, and the window's handler decides what happens next.
    while (platform::IsWindowAlive(window)) {
        // A false return means a quit message arrived. Its wParam is kept so the quit can be
        // posted again after the owner is restored.
        if (!platform::GetNextMessage(message)) {
            quit = true;
            exitCode = static_cast<int>(message.wParam);
            break;
        }
        // Each WM_CLOSE to this window overwrites result, so the last one wins. The owner is
        // enabled and focused before the close is dispatched, which is before the window can go
        // away.
        if (message.window == window && message.message == wm::kClose) {
            result = static_cast<uint32_t>(message.wParam);
            if (owner) {
                platform::EnableNativeWindow(owner, true);
                platform::FocusWindow(owner);
            }
        }
        if (!CPaintManager::TranslateMessage(message)) platform::TranslateAndDispatch(message);
    }
    // This runs again for exits that saw no WM_CLOSE, such as a quit or a destruction without a
    // close.
    if (owner) {
        platform::EnableNativeWindow(owner, true);
        platform::FocusWindow(owner);
    }
    if (quit) platform::PostQuit(exitCode);
    return result;
}

void CNativeWindow::CenterWindow() {
    const platform::WindowRect window = platform::GetWindowRectangle(hwnd_);
    const platform::WindowHandle owner = platform::GetWindowOwner(hwnd_);
    const platform::WindowRect area = platform::GetWorkArea(owner ? owner : hwnd_);
    const platform::WindowRect centre =
        owner && !platform::IsWindowMinimized(owner) ? platform::GetWindowRectangle(owner) : area;
    // For example, an owner spanning 100 to 900 with a 300-wide window gives x = 100 + (800 - 300)
    // / 2 = 350.
    int x = centre.left + (centre.Width() - window.Width()) / 2;
    int y = centre.top + (centre.Height() - window.Height()) / 2;
    if (x < area.left) x = area.left;
    // The right clamp runs after the left one. A window wider than the work area therefore ends at
    // area.right and starts left of area.left.
    if (x + window.Width() > area.right) x = area.right - window.Width();
    if (y < area.top) y = area.top;
    if (y + window.Height() > area.bottom) y = area.bottom - window.Height();
    platform::MoveNativeWindow(hwnd_, x, y);
}

void CNativeWindow::Close(uint32_t result) {
    // The close is posted rather than sent, so it passes through ShowModal's loop, which takes its
    // wParam as the result. Nothing is posted once the window is gone.
    if (platform::IsWindowAlive(hwnd_)) PostMessage(wm::kClose, result, 0);
}

void CNativeWindow::ShowWindow(bool show, bool takeFocus) {
    platform::ShowNativeWindow(hwnd_, !show       ? platform::sw::kHide
                                      : takeFocus ? platform::sw::kShowNormal
                                                  : platform::sw::kShowNoActivate);
}

void CNativeWindow::SetIcon(unsigned resourceId) {
    platform::SetWindowIconResource(hwnd_, resourceId);
}

intptr_t CNativeWindow::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::SendWindowMessage(hwnd_, message, wParam, lParam);
}

bool CNativeWindow::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::PostWindowMessage(hwnd_, message, wParam, lParam);
}

}  // namespace SkinUI
