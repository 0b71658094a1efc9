/*
 * Keeps a layered popup matched to its parent window by reacting to the parent's messages. Create
 * makes the popup and draws it only when the parent shows normally. OnParentMessage then keeps
 * four flags: enabled_ (the popup exists), parentVisible_ (the parent is shown), visible_ (the
 * popup is shown and redrawn on moves) and updatePending_ (a redraw waiting for the parent's next
 * paint). Update renders the bitmap for the parent's current rectangle, places it with
 * ShadowWindowRect and pushes it to the popup.
 */
#include "skinui/ShadowWindow.h"

#include "skinui/Image.h"
#include "skinui/ShadowBitmap.h"

namespace SkinUI {

namespace wm = platform::wm;

CShadowWindow::~CShadowWindow() {
    // The destroy message already destroys the popup and zeroes shadow_, so the popup is destroyed
    // here only while it is still alive.
    if (platform::IsWindowAlive(shadow_)) platform::DestroyNativeWindow(shadow_);
}

void CShadowWindow::Create(platform::WindowHandle parent, CSize roundCorner,
                           const CShadowParams& params) {
    parent_ = parent;
    roundCorner_ = roundCorner;
    params_ = params;
    shadow_ = platform::CreateLayeredPopup(parent);
    // Without a popup enabled_ stays false, and OnParentMessage returns at once because shadow_ is
    // zero.
    if (!shadow_) return;
    enabled_ = true;
    if (!platform::IsWindowShown(parent)) return;
    parentVisible_ = true;
    // A minimised or maximised parent gets no shadow yet; visible_ stays false until a later size
    // message restores it.
    if (platform::IsWindowMinimized(parent) || platform::IsWindowMaximized(parent)) return;
    visible_ = true;
    Update();
}

void CShadowWindow::SetParams(const CShadowParams& params) {
    params_ = params;
    if (visible_) Update();
}

void CShadowWindow::Show(bool show) {
    platform::ShowNativeWindow(shadow_, show ? platform::sw::kShowNa : platform::sw::kHide);
}

void CShadowWindow::OnParentMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!shadow_) return;
    switch (message) {
        case wm::kDestroy:
            platform::DestroyNativeWindow(shadow_);
            shadow_ = 0;
            enabled_ = visible_ = false;
            break;
        case wm::kMove:
            if (visible_) Update();
            break;
        case wm::kSize: {
            if (!enabled_) break;
            if (wParam == platform::size::kMaximized || wParam == platform::size::kMinimized) {
                Show(false);
                visible_ = false;
                break;
            }
            // The new width and height come from lParam, each masked to 16 bits.
            const CSize size{platform::PointX(lParam) & 0xFFFF, platform::PointY(lParam) & 0xFFFF};
            if (parentVisible_) {
                // A window that shrank is redrawn now; one that grew waits for
                // its next paint, when its new size is final.
                if (size.cx <= lastSize_.cx && size.cy <= lastSize_.cy) {
                    Update();
                } else {
                    updatePending_ = true;
                }
                // After a restore from minimised or maximised, visible_ was cleared, so the popup
                // is shown again here.
                if (!visible_) {
                    Show(true);
                    visible_ = true;
                }
            }
            // lastSize_ is kept even while the parent is hidden, so the next size message compares
            // against the latest size.
            lastSize_ = size;
            break;
        }
        case wm::kActivate:
        case wm::kExitSizeMove:
            if (visible_) Update();
            break;
        case wm::kPaint:
            if (updatePending_) {
                // The flag is cleared before Update, so each deferred redraw happens once.
                updatePending_ = false;
                Update();
            }
            break;
        case wm::kShowWindow:
            if (!enabled_) break;
            if (wParam == 0) {
                Show(false);
                visible_ = parentVisible_ = false;
            } else if (!parentVisible_) {
                // On showing, the redraw waits for the parent's next paint instead of being drawn
                // now.
                updatePending_ = true;
                Show(true);
                visible_ = parentVisible_ = true;
            }
            break;
        default:
            break;
    }
}

void CShadowWindow::Update() {
    const platform::WindowRect window = platform::GetWindowRectangle(parent_);
    // The image is loaded anew on every Update; an empty Image() selects the computed shadow.
    ImagePtr image = params_.Image().empty() ? nullptr : LoadImage(params_.Image());
    Canvas bitmap =
        RenderShadow({window.Width(), window.Height()}, roundCorner_, params_, image.get());
    // An empty bitmap, as when a negative size consumes the whole window, leaves the popup as it
    // was.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
    CRect place = ShadowWindowRect({window.left, window.top, window.right, window.bottom}, params_);
    // With an image the popup shifts up and left by the nine-grid corner's left and top margins.
    if (image) place = place.Offset(-params_.ImageCorner().left, -params_.ImageCorner().top);
    // The popup is owned by the window, and an owned window stays above its
    // owner: where the window itself lies the shadow stays clear, or it would
    // darken the window.
    bitmap.ClearRect(
        CRect{window.left, window.top, window.right, window.bottom}.Offset(-place.left, -place.top),
        0);
    // The pixels are the premultiplied, top-down BGRA that RenderShadow produces.
    platform::UpdateLayeredPopup(shadow_, place.left, place.top, bitmap.Pixels().data(),
                                 bitmap.Width(), bitmap.Height());
}

}  // namespace SkinUI
