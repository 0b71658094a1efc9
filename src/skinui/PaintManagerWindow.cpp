// The paint manager bound to its native window: attaching the tree, painting,
// input routing and message filters.
#include <algorithm>
#include <utility>

#include "platform/NativeEdit.h"
#include "platform/Window.h"
#include "skinui/AccessibleContent.h"
#include "skinui/Control.h"
#include "skinui/PaintManager.h"

namespace SkinUI {
namespace {

// Runs the filters in order until one consumes the message.
bool RunFilters(const std::vector<IMessageFilter*>& filters, uint32_t message, uintptr_t wParam,
                intptr_t lParam, intptr_t& result) {
    // A copy, so a filter may add or remove filters while the run is in progress.
    const std::vector<IMessageFilter*> copy = filters;
    for (IMessageFilter* filter : copy) {
        bool handled = false;
        const intptr_t answer = filter->MessageHandler(message, wParam, lParam, handled);
        // The first filter that sets handled wins: its answer becomes the result and later filters
        // never see the message.
        if (handled) {
            result = answer;
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<CPaintManager*>& CPaintManager::Managers() {
    // Every manager that ran Init, in registration order; TranslateMessage searches it by window.
    static std::vector<CPaintManager*> managers;
    return managers;
}

void CPaintManager::Init(platform::WindowHandle window, const std::wstring& name) {
    window_ = window;
    name_ = name;
    // The high-contrast colours are read once here and again on each setting change.
    contrast_ = platform::HighContrastColors();
    names_.clear();
    optionGroups_.clear();
    fonts_.clear();
    images_.clear();
    defaultAttributes_.clear();
    customAttributes_.clear();
    multiLanguage_.clear();
    // Calling Init again resets the tables but does not register the manager twice.
    if (std::find(Managers().begin(), Managers().end(), this) == Managers().end())
        Managers().push_back(this);
}

void CPaintManager::AttachDialog(std::unique_ptr<CControlUI> root) {
    // Focus, hover and press are dropped before the old tree leaves, so no pointer into it is
    // kept.
    SetFocus(nullptr);
    hover_ = nullptr;
    click_ = nullptr;
    if (ownedRoot_) {
        // Pending messages and cleanups belonging to the old tree are dropped; the old root itself
        // is then queued for destruction at the next queue round.
        delayedCleanup_.clear();
        asyncQueue_.clear();
        names_.clear();
        optionGroups_.clear();
        AddDelayedCleanup(std::move(ownedRoot_));
    }
    ownedRoot_ = std::move(root);
    AttachControlTree(ownedRoot_.get());
    // The next Paint lays out the new tree and sends windowinit.
    firstLayout_ = true;
    if (window_) platform::InvalidateWindow(window_, nullptr);
}

CControlUI* CPaintManager::FindControl(int x, int y) const {
    return root_ ? root_->FindControlAt(x, y) : nullptr;
}

void CPaintManager::AddPreMessageFilter(IMessageFilter* filter) {
    preMessageFilters_.push_back(filter);
}

void CPaintManager::RemovePreMessageFilter(IMessageFilter* filter) {
    std::erase(preMessageFilters_, filter);
}

bool CPaintManager::TranslateMessage(const platform::QueuedMessage& message) {
    // A copy, so managers may register during filtering. Several managers may share a window; each
    // runs its pre-filters until one consumes the message.
    const std::vector<CPaintManager*> managers = Managers();
    for (CPaintManager* manager : managers) {
        if (manager->window_ != message.window) continue;
        intptr_t ignored = 0;
        if (RunFilters(manager->preMessageFilters_, message.message, message.wParam, message.lParam,
                       ignored)) {
            return true;
        }
    }
    return false;
}

void CPaintManager::Invalidate(const CRect& rect) {
    if (rect.IsEmpty()) return;
    if (window_) {
        const platform::WindowRect area{rect.left, rect.top, rect.right, rect.bottom};
        platform::InvalidateWindow(window_, &area);
        return;
    }
    // Without a window the rects are merged into their bounding box: {0,0,10,10} then {20,5,30,15}
    // gives {0,0,30,15}.
    if (invalid_.IsEmpty()) {
        invalid_ = rect;
        return;
    }
    invalid_ = {std::min(invalid_.left, rect.left), std::min(invalid_.top, rect.top),
                std::max(invalid_.right, rect.right), std::max(invalid_.bottom, rect.bottom)};
}

void CPaintManager::Paint() {
    // The update rect is taken before any early return, so it is consumed even when nothing is
    // drawn.
    const platform::WindowRect update = platform::TakeUpdateRect(window_);
    const platform::WindowRect client = platform::GetClientRectangle(window_);
    if (!root_ || client.Width() <= 0 || client.Height() <= 0) return;
    // The first layout sends "windowinit", whose receivers may change the
    // tree; the layout then runs again before anything is drawn.
    for (int round = 0; round < 2 && (updateNeeded_ || root_->IsUpdateNeeded()); ++round) {
        // At most two layout rounds: round one lays out and sends windowinit; if its receivers
        // mark changes, round two lays out again, and any further change waits for the next paint.
        updateNeeded_ = false;
        root_->SetPos({0, 0, client.Width(), client.Height()});
        if (firstLayout_) {
            firstLayout_ = false;
            SendNotify(root_, L"windowinit");
            // A windowinit receiver may have detached the tree.
            if (!root_) return;
        }
    }
    // The canvas is kept between paints and rebuilt only when the client size changes.
    if (!canvas_ || canvas_->Width() != client.Width() || canvas_->Height() != client.Height()) {
        canvas_.emplace(client.Width(), client.Height());
    }
    const CRect area = CRect{update.left, update.top, update.right, update.bottom}.Intersect(
        {0, 0, client.Width(), client.Height()});
    if (area.IsEmpty()) return;
    // Only the update area is cleared and drawn, in the contrast window colour or 0.
    canvas_->ClearRect(area, contrast_ ? contrast_->window : 0);
    root_->DoPaint(*canvas_, area);
    // Drawn without its artwork, the window keeps a visible edge.
    if (contrast_) {
        canvas_->PushClip(area);
        canvas_->DrawBorder({0, 0, client.Width(), client.Height()}, contrast_->windowText,
                            {1, 1, 1, 1});
        canvas_->PopClip();
    }
    // Painted last so the ring lies over every control.
    PaintFocusMark(*canvas_, area);
    platform::PresentPixels(window_, canvas_->Pixels().data(), canvas_->Width(), canvas_->Height(),
                            {area.left, area.top, area.right, area.bottom});
}

// What the window's closing does to input: the hovered control is left, the
// pressed one released, and the focus goes back to the owner.
void CPaintManager::ReleaseInput() {
    // Each pointer is cleared before its event is sent, so handlers never see it still set.
    if (CControlUI* hover = std::exchange(hover_, nullptr)) SendEvent(hover, EventType::MouseLeave);
    if (CControlUI* click = std::exchange(click_, nullptr)) {
        platform::ReleaseMouse();
        SendEvent(click, EventType::ButtonUp);
    }
    SetFocus(nullptr);
    if (platform::GetActiveNativeWindow() == window_) {
        if (platform::WindowHandle owner = platform::GetWindowOwner(window_))
            platform::FocusWindow(owner);
    }
}

bool CPaintManager::HandleMouse(uint32_t message, uintptr_t, intptr_t lParam) {
    namespace wm = platform::wm;
    // A leave message carries no position, so the last one is kept.
    if (message != wm::kMouseLeave) {
        mouseX_ = platform::PointX(lParam);
        mouseY_ = platform::PointY(lParam);
    }
    switch (message) {
        case wm::kMouseMove: {
            platform::TrackMouseLeave(window_);
            CControlUI* control = FindControl(mouseX_, mouseY_);
            // Leave goes to the old control and enter to the new one; SendEvent ignores null, so
            // moving onto empty space only sends leave.
            if (control != hover_) {
                CControlUI* old = std::exchange(hover_, control);
                SendEvent(old, EventType::MouseLeave);
                SendEvent(hover_, EventType::MouseEnter);
            }
            // While a button is held, moves go to the pressed control even when the pointer is
            // elsewhere.
            SendEvent(click_ ? click_ : hover_, EventType::MouseMove);
            SendEvent(hover_, EventType::SetCursor);
            return true;
        }
        case wm::kMouseLeave:
            // During a press the hover is kept, since the mouse is captured and its button up is
            // still to come.
            if (!click_) SendEvent(std::exchange(hover_, nullptr), EventType::MouseLeave);
            return true;
        case wm::kLButtonDown:
        case wm::kLButtonDblClk: {
            CControlUI* control = FindControl(mouseX_, mouseY_);
            if (!control) return false;
            // Only keyboard-enabled controls take the focus, but any control found becomes the
            // pressed one.
            if (control->IsKeyboardEnabled()) SetFocus(control);
            click_ = control;
            platform::CaptureMouse(window_);
            SendEvent(control,
                      message == wm::kLButtonDown ? EventType::ButtonDown : EventType::DoubleClick);
            return true;
        }
        case wm::kLButtonUp: {
            // Cleared before ButtonUp so its handlers see no press.
            CControlUI* click = std::exchange(click_, nullptr);
            if (!click) return false;
            platform::ReleaseMouse();
            SendEvent(click, EventType::ButtonUp);
            return true;
        }
        default:
            return false;
    }
}

bool CPaintManager::MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                   intptr_t& result) {
    namespace wm = platform::wm;
    result = 0;
    // Native edit boxes get the first look at each message.
    if (platform::NativeEditBox::RouteParentMessage(window_, message, wParam, lParam, result))
        return true;
    switch (message) {
        case kNotifyQueueMessage:
            ProcessNotifyQueue();
            return true;
        case kAccessibleActionMessage:
            accessible_->Click(static_cast<int>(wParam));
            return true;
        case wm::kPaint:
            Paint();
            return true;
        case wm::kSize:
            updateNeeded_ = true;
            if (window_) platform::InvalidateWindow(window_, nullptr);
            // Returning false lets default window processing run as well, as for close and setting
            // changes.
            return false;
        case wm::kTimer:
            return HandleTimer(wParam);
        case wm::kClose:
            ReleaseInput();
            return false;
        case wm::kSetCursor:
            // Over the client area the control under the pointer chooses.
            if ((static_cast<uint32_t>(lParam) & 0xFFFF) != platform::ht::kClient || !hover_)
                return false;
            SendEvent(hover_, EventType::SetCursor);
            // A result of 1 tells the window the cursor has been set.
            result = 1;
            return true;
        case wm::kMouseMove:
        case wm::kMouseLeave:
        case wm::kLButtonDown:
        case wm::kLButtonDblClk:
        case wm::kLButtonUp:
            return HandleMouse(message, wParam, lParam);
        case wm::kKeyDown:
        case wm::kChar:
            return HandleKeys(message, wParam);
        case wm::kSettingChange:
            // A high-contrast theme switched on or off.
            contrast_ = platform::HighContrastColors();
            platform::InvalidateWindow(window_, nullptr);
            return false;
        case wm::kGetObject:
            return platform::AnswerAccessibleRequest(window_, wParam, lParam, *accessible_, result);
        default:
            return false;
    }
}

}  // namespace SkinUI
