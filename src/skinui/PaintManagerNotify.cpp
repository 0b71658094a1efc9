// Notifications, focus and control timers of the paint manager.
#include <algorithm>

#include "platform/Clock.h"
#include "skinui/Accessible.h"
#include "skinui/Control.h"
#include "skinui/PaintManager.h"

namespace SkinUI {

// Duplicates are not checked: a receiver added twice is notified twice per message, and
// RemoveNotifier then removes every copy.
void CPaintManager::AddNotifier(INotifyReceiver* receiver) {
    notifiers_.push_back(receiver);
}

void CPaintManager::RemoveNotifier(INotifyReceiver* receiver) {
    std::erase(notifiers_, receiver);
}

// Always passes allowRepeat as true, so asynchronous sends through this overload each queue a
// separate entry.
void CPaintManager::SendNotify(CControlUI* sender, const std::wstring& type, uint32_t wParam,
                               int32_t lParam, bool async) {
    TNotifyMsg msg;
    msg.type = type;
    msg.sender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async, true);
}

// Position and time are stamped when sending, not when delivering, so queued messages keep the
// mouse position of the moment they were sent.
void CPaintManager::SendNotify(TNotifyMsg& msg, bool async, bool allowRepeat) {
    msg.x = mouseX_;
    msg.y = mouseY_;
    msg.timestamp = platform::TickCount();
    if (!async) {
        Deliver(msg);
        return;
    }
    // Coalescing: if a message with the same sender and type is still queued, its values are
    // overwritten in place and it keeps its queue position. Sending T from S twice before the
    // queue runs delivers T once, with the second values.
    if (!allowRepeat) {
        for (TNotifyMsg& queued : asyncQueue_) {
            if (queued.sender == msg.sender && queued.type == msg.type) {
                queued.wParam = msg.wParam;
                queued.lParam = msg.lParam;
                queued.x = msg.x;
                queued.y = msg.y;
                queued.timestamp = msg.timestamp;
                return;
            }
        }
    }
    asyncQueue_.push_back(msg);
    if (!queueMessagePosted_ && window_) {
        // The flag takes the post's result, so if posting fails it stays false and the next queued
        // item tries again.
        queueMessagePosted_ = platform::PostWindowMessage(window_, kNotifyQueueMessage, 0, 0);
    }
}

void CPaintManager::Deliver(TNotifyMsg& msg) {
    // The sender's own handlers run first, then receivers in the order they were added.
    if (msg.sender) msg.sender->RunNotifyHandlers(msg);
    // A receiver may remove itself while being notified: walk a copy.
    const std::vector<INotifyReceiver*> receivers = notifiers_;
    for (INotifyReceiver* receiver : receivers) receiver->Notify(msg);
}

// The control is detached from the manager now but kept alive until ProcessNotifyQueue clears the
// list, which happens only after every queued message has been delivered, so queued messages
// naming it as sender still find it alive.
void CPaintManager::AddDelayedCleanup(std::unique_ptr<CControlUI> control) {
    if (!control) return;
    control->SetManager(nullptr, nullptr, false);
    delayedCleanup_.push_back(std::move(control));
    if (!queueMessagePosted_ && window_) {
        queueMessagePosted_ = platform::PostWindowMessage(window_, kNotifyQueueMessage, 0, 0);
    }
}

void CPaintManager::ProcessNotifyQueue() {
    // Cleared first, so any send during delivery posts a fresh message; the loop below already
    // drains such items, and the later round finds an empty queue.
    queueMessagePosted_ = false;
    // Receivers may queue more while these run; those run in this round too.
    while (!asyncQueue_.empty()) {
        TNotifyMsg msg = std::move(asyncQueue_.front());
        asyncQueue_.pop_front();
        Deliver(msg);
    }
    delayedCleanup_.clear();
}

void CPaintManager::SendEvent(CControlUI* control, EventType type, uintptr_t wParam) {
    if (!control) return;
    TEventUI event;
    event.type = type;
    event.sender = control;
    event.timestamp = platform::TickCount();
    event.x = mouseX_;
    event.y = mouseY_;
    event.wParam = wParam;
    // The key is the low bits of wParam; the position is the last mouse position seen, not where
    // the key was pressed.
    event.key = static_cast<wchar_t>(wParam);
    control->Event(event);
}

void CPaintManager::SetFocus(CControlUI* control) {
    // The mark is invalidated before and after the change, so both the old ring and the new one
    // are repainted.
    if (control == focus_) return;
    InvalidateFocusMark();
    if (CControlUI* old = focus_) {
        // Focus is cleared before KillFocus goes out, so handlers of that event already see no
        // focus.
        focus_ = nullptr;
        SendEvent(old, EventType::KillFocus);
        SendNotify(old, L"killfocus");
    }
    // A control of another manager, a hidden or a disabled one is refused; the focus then stays
    // null.
    if (control && control->GetManager() == this && control->IsVisible() && control->IsEnabled()) {
        focus_ = control;
        SendEvent(control, EventType::SetFocus);
        SendNotify(control, L"setfocus");
        // Skipped when SetFocus or setfocus handlers have already moved the focus elsewhere.
        if (focus_ == control) NotifyAccessible(platform::AccessibleEvent::kFocus, control);
    }
    InvalidateFocusMark();
}

void CPaintManager::NotifyAccessible(platform::AccessibleEvent event, const CControlUI* control) {
    if (!window_ || !root_) return;
    // A null control announces element 0, the window itself; a control whose index comes back 0 is
    // not announced at all.
    const int element = control ? AccessibleIndex(*root_, *control) : 0;
    if (control && element == 0) return;  // not announced
    platform::NotifyAccessible(window_, event, element);
}

namespace {

// Whether the part shows when the container does: nothing between them is hidden.
bool ShownWith(const CControlUI& part, const CControlUI& container) {
    // The container's own visibility is not checked; if the container is not an ancestor, the walk
    // goes up to the root.
    for (const CControlUI* at = &part; at && at != &container; at = at->GetParent()) {
        if (!at->IsVisible()) return false;
    }
    return true;
}

}  // namespace

void CPaintManager::NotifyAccessibleTree(platform::AccessibleEvent event,
                                         const CControlUI& control) {
    if (!window_ || !root_) return;
    // Parts hidden on their own neither come nor go with their container.
    for (const AccessibleDescription& part : DescribeTree(control)) {
        if (ShownWith(*part.control, control)) NotifyAccessible(event, part.control);
    }
}

std::optional<uintptr_t> CPaintManager::NextNativeTimerId() {
    // Native ids run 1..254 and wrap; an id a record still holds is skipped,
    // so that a new timer never takes over the native timer of an old one.
    constexpr uintptr_t kIds = 254;
    for (uintptr_t tries = 0; tries < kIds; ++tries) {
        // Example: after 254 the next id is 254 % 254 + 1 = 1; after 3 it is 4. Killed records
        // still hold their ids, so those stay reserved until KillTimer(control) erases the record.
        lastNativeTimerId_ = lastNativeTimerId_ % kIds + 1;
        const bool taken = std::any_of(timers_.begin(), timers_.end(), [&](const TimerRecord& r) {
            return r.nativeId == lastNativeTimerId_;
        });
        if (!taken) return lastNativeTimerId_;
    }
    return std::nullopt;
}

bool CPaintManager::SetTimer(CControlUI* control, uint32_t id, uint32_t periodMs) {
    for (TimerRecord& record : timers_) {
        if (record.control != control || record.id != id) continue;
        // A running timer with this id is left alone and false returned; a killed one restarts on
        // its old native id.
        if (!record.killed) return false;
        if (!platform::SetWindowTimer(window_, record.nativeId, periodMs)) return false;
        record.killed = false;
        return true;
    }
    const std::optional<uintptr_t> nativeId = NextNativeTimerId();
    // The record is added only after the native timer was set, so a failed start leaves no record
    // taking an id.
    if (!nativeId || !platform::SetWindowTimer(window_, *nativeId, periodMs)) return false;
    timers_.push_back({control, id, *nativeId, false});
    return true;
}

bool CPaintManager::KillTimer(CControlUI* control, uint32_t id) {
    for (TimerRecord& record : timers_) {
        if (record.control != control || record.id != id) continue;
        // The record stays, marked killed, so SetTimer can restart it on the same native id;
        // killing it again still returns true.
        if (!record.killed) {
            platform::KillWindowTimer(window_, record.nativeId);
            record.killed = true;
        }
        return true;
    }
    return false;
}

void CPaintManager::KillTimer(CControlUI* control) {
    // Unlike the single kill, this drops the records, freeing their native ids for reuse.
    std::erase_if(timers_, [&](const TimerRecord& record) {
        if (record.control != control) return false;
        if (!record.killed) platform::KillWindowTimer(window_, record.nativeId);
        return true;
    });
}

bool CPaintManager::HandleTimer(uintptr_t nativeId) {
    for (const TimerRecord& record : timers_) {
        // Ticks of killed timers that are still pending are ignored; false leaves the message to
        // default handling.
        if (record.nativeId == nativeId && !record.killed) {
            SendEvent(record.control, EventType::Timer, record.id);
            return true;
        }
    }
    return false;
}

}  // namespace SkinUI
