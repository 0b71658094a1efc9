// The default message handlers of the skinned window.
#include "platform/NonClient.h"
#include "skinui/Control.h"
#include "skinui/SkinWindowBase.h"

namespace SkinUI {

namespace wm = platform::wm;

namespace {

// Controls that take clicks even inside the caption; "Text" is the toolkit's
// link-text class.
bool TakesClicks(const CControlUI* control) {
    const wchar_t* cls = control->GetClass();
    // Buttons, options and Text controls in the caption stay clickable.
    return cls == kButtonClass || cls == kOptionClass || std::wstring_view(cls) == L"Text";
}

// The sizing border a point lies in, 0 when none.
intptr_t SizeBoxHit(const platform::WindowRect& client, const CRect& box, int x, int y) {
    // Each side of the box is a margin measured inward from the matching client edge. With
    // client.left 0 and box.left 4, x values 0 to 3 lie in the left border.
    const bool left = x < client.left + box.left;
    const bool right = x >= client.right - box.right;
    // Top and bottom rows are tested first, so a point in both a row and a side margin gives a
    // corner.
    if (y < client.top + box.top) {
        return left ? platform::ht::kTopLeft : right ? platform::ht::kTopRight : platform::ht::kTop;
    }
    if (y >= client.bottom - box.bottom) {
        return left    ? platform::ht::kBottomLeft
               : right ? platform::ht::kBottomRight
                       : platform::ht::kBottom;
    }
    if (left) return platform::ht::kLeft;
    if (right) return platform::ht::kRight;
    return 0;
}

}  // namespace

intptr_t CSkinWindowBase::OnClose(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnDestroy(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnNcActivate(uintptr_t wParam, intptr_t, bool& handled) {
    // Only while minimised is handled cleared, passing the message on. Otherwise the return value
    // decides: 1 when wParam is 0 (deactivation), else 0.
    if (platform::IsWindowMinimized(hwnd_)) handled = false;
    return wParam == 0 ? 1 : 0;
}

intptr_t CSkinWindowBase::OnNcCalcSize(uintptr_t, intptr_t lParam, bool&) {
    // The whole window is client area.
    if (platform::IsWindowMaximized(hwnd_)) {
        platform::FitProposedRectToWorkArea(hwnd_, lParam);
        return platform::kWvrRedraw;
    }
    return 0;
}

intptr_t CSkinWindowBase::OnNcPaint(uintptr_t, intptr_t, bool&) {
    // Nothing is drawn outside the client area, because the skin draws everything.
    return 0;
}

intptr_t CSkinWindowBase::OnNcHitTest(uintptr_t, intptr_t lParam, bool&) {
    int x = platform::PointX(lParam);
    int y = platform::PointY(lParam);
    // lParam carries screen coordinates, but the border and caption tests need client coordinates.
    platform::ScreenToClient(hwnd_, x, y);
    const platform::WindowRect client = platform::GetClientRectangle(hwnd_);
    const TWindowSettings& settings = pm_.GetWindowSettings();
    // A maximised window offers no sizing border.
    if (!platform::IsWindowMaximized(hwnd_)) {
        if (const intptr_t border = SizeBoxHit(client, settings.sizeBox, x, y)) return border;
    }
    const CRect& caption = settings.caption;
    // Caption left and right are margins from the client sides, while top and bottom are plain
    // client y values. With top 0 and bottom 30, rows 0 to 29 are caption.
    if (x < client.left + caption.left || x >= client.right - caption.right || y < caption.top ||
        y >= caption.bottom) {
        return platform::ht::kClient;
    }
    const CControlUI* control = pm_.FindControl(x, y);
    // Inside the caption, a point over no control, or over a clickable one, counts as client. Any
    // other control there counts as caption, so the window can be dragged by it.
    return !control || TakesClicks(control) ? platform::ht::kClient : platform::ht::kCaption;
}

intptr_t CSkinWindowBase::OnGetMinMaxInfo(uintptr_t, intptr_t lParam, bool& handled) {
    const CSize& min = pm_.GetWindowSettings().minInfo;
    platform::FillMinMaxInfo(hwnd_, lParam, min.cx, min.cy);
    // handled is cleared after filling, so the later stages receive the filled structure.
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnMouseWheel(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnMouseHover(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnSize(uintptr_t, intptr_t, bool& handled) {
    const CSize& corner = pm_.GetWindowSettings().roundCorner;
    // The round region is rebuilt from the full window size on every resize. A zero corner leaves
    // the region untouched, and minimised windows are skipped.
    if ((corner.cx != 0 || corner.cy != 0) && !platform::IsWindowMinimized(hwnd_)) {
        const platform::WindowRect window = platform::GetWindowRectangle(hwnd_);
        platform::SetRoundRegion(hwnd_, window.Width(), window.Height(), corner.cx, corner.cy);
    }
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnChar(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnSysCommand(uintptr_t wParam, intptr_t lParam, bool&) {
    // The system uses the low four bits of the command, so they are masked off before comparing.
    const uintptr_t command = wParam & 0xFFF0;
    if (command == platform::sc::kClose) {
        // Close is sent as WM_CLOSE, so OnClose and the close routing see it.
        SendMessage(wm::kClose, 0, 0);
        return 0;
    }
    const bool wasMaximized = platform::IsWindowMaximized(hwnd_);
    // Default processing runs directly, with the maximised state read before and after it.
    const intptr_t result = platform::DefaultWindowProc(hwnd_, wm::kSysCommand, wParam, lParam);
    const bool maximized = platform::IsWindowMaximized(hwnd_);
    if (maximized != wasMaximized) {
        CControlUI* maxButton = pm_.FindControl(L"maxbtn");
        CControlUI* restoreButton = pm_.FindControl(L"restorebtn");
        // The visibility swap happens only when the skin has both buttons.
        if (maxButton && restoreButton) {
            maxButton->SetVisible(!maximized);
            restoreButton->SetVisible(maximized);
        }
    }
    return result;
}

intptr_t CSkinWindowBase::OnKeyDown(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnKillFocus(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnSetFocus(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnLButtonDown(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnLButtonUp(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

intptr_t CSkinWindowBase::OnMouseMove(uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

}  // namespace SkinUI
