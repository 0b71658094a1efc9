/*
 * Drives a real skin window for tests. TestFrame builds its frame from markup text and records
 * each notification, close and default key it receives. It passes notifications and custom
 * messages to optional test hooks. PumpUntil and Pump run the thread's message loop until a
 * condition holds, a marker posted last comes back, the window is gone or ten seconds pass. Each
 * message goes first to the paint manager's translation and is dispatched only if that declines
 * it. A repeating timer wakes the loop so the deadline is seen even when the queue is otherwise
 * idle.
 */
#include "WindowFixture.h"

#include <algorithm>
#include <chrono>
#include <ostream>

#include "platform/Text.h"
#include "skinui/Control.h"
#include "skinui/PaintManager.h"

namespace skinui_test {

using namespace SkinUI;
namespace wm = platform::wm;

namespace {

// A message id the frame swallows in HandleCustomMessage. Pump posts it last and watches for it as
// it comes off the queue.
constexpr uint32_t kMarker = wm::kApp + 0x200;
constexpr uintptr_t kWatchdogTimer = 0x7100;

}  // namespace

std::ostream& operator<<(std::ostream& out, const Recorded& r) {
    return out << platform::ToUtf8(r.type) << " \"" << platform::ToUtf8(r.sender) << "\" "
               << r.wParam << " " << r.lParam;
}

TestFrame::TestFrame(std::wstring markup)
    : CSkinFrame({ResourceKind::File, 0, L"", std::move(markup), L"TestFrame"}) {}

TestFrame::~TestFrame() = default;

bool TestFrame::Open(platform::WindowHandle owner) {
    if (!Create(owner, L"test", platform::ws::kOverlappedWindow, 0)) return false;
    ShowWindow(true, true);
    // Painting comes once the queue is empty; the first one lays out.
    return PumpUntil(hwnd_, [this] {
        // Open also succeeds if the window dies meanwhile, since PumpUntil returns true then.
        return std::find(notes.begin(), notes.end(), Recorded{L"windowinit", L"root", 0, 0}) !=
               notes.end();
    });
}

void TestFrame::Notify(TNotifyMsg& msg) {
    // A notification without a sender is recorded with an empty name. Recording happens before the
    // test hook and before the base class handles it.
    notes.push_back({msg.type, msg.sender ? msg.sender->GetName() : L"", msg.wParam, msg.lParam});
    if (onNotify) onNotify(msg);
    CSkinFrame::Notify(msg);
}

intptr_t TestFrame::OnClose(uintptr_t wParam, intptr_t lParam, bool& handled) {
    closes.push_back(wParam);
    return CSkinFrame::OnClose(wParam, lParam, handled);
}

bool TestFrame::ResponseDefaultKeyEvent(uintptr_t key) {
    keysSeen.push_back(key);
    return CSkinFrame::ResponseDefaultKeyEvent(key);
}

intptr_t TestFrame::HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                        bool& handled) {
    // Handled here so the marker never reaches the test hook or the base class.
    if (message == kMarker) {
        handled = true;
        return 0;
    }
    if (onMessage) {
        const intptr_t result = onMessage(message, wParam, lParam, handled);
        // If the hook leaves handled false, its result is dropped and the base class decides.
        if (handled) return result;
    }
    return CSkinFrame::HandleCustomMessage(message, wParam, lParam, handled);
}

bool PumpUntil(platform::WindowHandle window, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The timer only makes sure the loop wakes up to look at the clock.
    platform::SetWindowTimer(window, kWatchdogTimer, 100);
    platform::QueuedMessage message;
    // Checking before the loop returns at once when the condition already holds, without waiting
    // for a message.
    bool met = done();
    while (!met && std::chrono::steady_clock::now() < deadline && platform::IsWindowAlive(window) &&
           platform::GetNextMessage(message)) {
        if (!CPaintManager::TranslateMessage(message)) platform::TranslateAndDispatch(message);
        met = done();
    }
    if (platform::IsWindowAlive(window)) platform::KillWindowTimer(window, kWatchdogTimer);
    // A destroyed window counts as success, so tests whose actions close the window do not fail
    // here.
    return met || !platform::IsWindowAlive(window);
}

bool Pump(platform::WindowHandle window) {
    bool back = false;
    // The marker is answered by the window; watching for it needs its own
    // hook, so the pump looks at the queue itself.
    if (!platform::PostWindowMessage(window, kMarker, 0, 0)) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    platform::SetWindowTimer(window, kWatchdogTimer, 100);
    platform::QueuedMessage message;
    while (!back && std::chrono::steady_clock::now() < deadline &&
           platform::IsWindowAlive(window) && platform::GetNextMessage(message)) {
        // The marker is still dispatched so the frame swallows it. The loop ends only after that.
        if (message.window == window && message.message == kMarker) back = true;
        if (!CPaintManager::TranslateMessage(message)) platform::TranslateAndDispatch(message);
    }
    if (platform::IsWindowAlive(window)) platform::KillWindowTimer(window, kWatchdogTimer);
    return back || !platform::IsWindowAlive(window);
}

void PostClick(platform::WindowHandle window, int x, int y) {
    // The move comes first so the toolkit sees the pointer over the target before the press.
    platform::PostWindowMessage(window, wm::kMouseMove, 0, platform::MakePoint(x, y));
    platform::PostWindowMessage(window, wm::kLButtonDown, platform::kMouseLeftButton,
                                platform::MakePoint(x, y));
    platform::PostWindowMessage(window, wm::kLButtonUp, 0, platform::MakePoint(x, y));
}

int CentreX(CControlUI* control) {
    // Integer division rounds toward zero, so left 10 and right 131 give 70.
    return (control->GetPos().left + control->GetPos().right) / 2;
}

int CentreY(CControlUI* control) {
    return (control->GetPos().top + control->GetPos().bottom) / 2;
}

}  // namespace skinui_test
