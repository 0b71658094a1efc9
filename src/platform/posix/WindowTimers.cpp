// Window timers: WM_TIMER comes from the loop once nothing else waits, one
// timer at a time, the one due longest first; a timer that fired is due again
// a whole period later, however late it came, as on Win32.
#include <algorithm>

#include "platform/Window.h"
#include "platform/posix/WindowState.h"

namespace platform {
namespace {

using sdl::Clock;

// Win32's USER_TIMER_MINIMUM: shorter periods would keep the loop from input.
constexpr std::chrono::milliseconds kShortestPeriod{10};

struct DueTimer {
    WindowHandle window = 0;
    sdl::WindowTimer* timer = nullptr;
};

DueTimer EarliestTimer() {
    DueTimer earliest;
    for (auto& [handle, record] : sdl::AllWindowRecords())
        for (sdl::WindowTimer& timer : record.timers)
            if (!earliest.timer || timer.due < earliest.timer->due) earliest = {handle, &timer};
    return earliest;
}

}  // namespace

namespace sdl {

bool NextTimerMessage(QueuedMessage& message) {
    DueTimer earliest = EarliestTimer();
    Clock::time_point now = Clock::now();
    if (!earliest.timer || earliest.timer->due > now) return false;
    earliest.timer->due = now + earliest.timer->period;
    message = {earliest.window, wm::kTimer, earliest.timer->id, 0};
    return true;
}

std::optional<Clock::duration> TimeToNextTimer() {
    DueTimer earliest = EarliestTimer();
    if (!earliest.timer) return std::nullopt;
    return std::max(earliest.timer->due - Clock::now(), Clock::duration::zero());
}

}  // namespace sdl

bool SetWindowTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return false;
    Clock::duration period =
        std::max<Clock::duration>(std::chrono::milliseconds(periodMs), kShortestPeriod);
    auto& timers = record->timers;
    auto running = std::find_if(timers.begin(), timers.end(),
                                [id](const sdl::WindowTimer& timer) { return timer.id == id; });
    sdl::WindowTimer timer{id, period, Clock::now() + period};
    if (running != timers.end())
        *running = timer;
    else
        timers.push_back(timer);
    return true;
}

bool KillWindowTimer(WindowHandle window, uintptr_t id) {
    sdl::WindowRecord* record = sdl::FindWindowRecord(window);
    if (!record) return false;
    return std::erase_if(record->timers,
                         [id](const sdl::WindowTimer& timer) { return timer.id == id; }) > 0;
}

}  // namespace platform
