/*
 * Runs a bounded nested message loop that ends on time even when the queue is idle, on quit, or
 * when the window dies.
 */
#include "ui/PumpMessages.h"

#include "platform/Clock.h"
#include "skinui/PaintManager.h"

namespace {

constexpr uint32_t kPumpMilliseconds = 100;
// Outside the control timers' native ids (1 to 254): it only makes sure a
// message comes when the queue stays empty.
constexpr uintptr_t kWakeTimer = 0x7200;

}  // namespace

bool PumpMessages(platform::WindowHandle window) {
    if (window && !platform::IsWindowAlive(window)) return false;
    const uint32_t start = platform::TickCount();
    // GetNextMessage blocks on an empty queue, so this timer guarantees a message about every 100
    // ms and lets the elapsed check run.
    if (window) platform::SetWindowTimer(window, kWakeTimer, kPumpMilliseconds);
    platform::QueuedMessage message;
    bool done = false;
    bool running = true;
    while (!done) {
        if (!platform::GetNextMessage(message)) {
            // The quit is posted again so the outer loop also sees it.
            platform::PostQuit(static_cast<int>(message.wParam));
            running = false;
            break;
        }
        if (!SkinUI::CPaintManager::TranslateMessage(message))
            platform::TranslateAndDispatch(message);
        // A dispatched message may have destroyed the window.
        if (window && !platform::IsWindowAlive(window)) {
            running = false;
            break;
        }
        // The unsigned subtraction stays right across the tick counter's wrap.
        done = platform::TickCount() - start > kPumpMilliseconds;
    }
    if (window && platform::IsWindowAlive(window)) platform::KillWindowTimer(window, kWakeTimer);
    return running;
}
