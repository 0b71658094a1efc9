// The message loop: the queue first, then SDL's events, painting and timers
// in Win32's order, and a wait in SDL (or on the queue before SDL runs) until
// the next timer is due.
#include <algorithm>
#include <chrono>

#include "platform/Window.h"
#include "platform/posix/WindowQueue.h"
#include "platform/posix/WindowState.h"

namespace platform {
namespace {

using std::chrono::milliseconds;

// The character Win32's TranslateMessage makes from a key press that
// SDL_TEXTINPUT does not bring (it brings every printable one): the control
// keys, and Ctrl with a letter (Ctrl+V is 0x16). 0 for none.
uint32_t ControlCharacterOf(uint32_t virtualKey) {
    if ((SDL_GetModState() & KMOD_CTRL) && virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    switch (virtualKey) {
        case vk::kBack:
        case vk::kTab:
        case vk::kReturn:
        case vk::kEscape:
            return virtualKey;  // the codes are the characters
        default:
            return 0;
    }
}

// The character comes next, before anything queued since, as on Win32.
void TranslateKey(const QueuedMessage& message) {
    if (message.message != wm::kKeyDown || !IsWindowAlive(message.window)) return;
    if (uint32_t character = ControlCharacterOf(static_cast<uint32_t>(message.wParam)))
        sdl::PushToQueueFirst({message.window, wm::kChar, character, message.lParam});
}

void TranslatePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) sdl::TranslateEvent(event);
}

// Rounded up, so that the wait does not end just before the timer is due.
int WaitMilliseconds(sdl::Clock::duration duration) {
    auto ms = std::chrono::ceil<milliseconds>(duration).count();
    return static_cast<int>(std::min<decltype(ms)>(ms, 1 << 30));
}

// Timers belong to windows, and windows to SDL: without SDL only a post can
// bring the next message.
void WaitForSomething() {
    if (!sdl::VideoRunning()) {
        sdl::WaitForQueue();
        return;
    }
    std::optional<sdl::Clock::duration> timer = sdl::TimeToNextTimer();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timer ? WaitMilliseconds(*timer) : -1))
        sdl::TranslateEvent(event);
}

}  // namespace

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return sdl::PostToQueue({window, message, wParam, lParam});
}

void PostQuit(int exitCode) {
    sdl::PostToQueue({0, wm::kQuit, static_cast<uintptr_t>(exitCode), 0});
}

bool GetNextMessage(QueuedMessage& message) {
    for (;;) {
        if (sdl::TakeFromQueue(message)) return message.message != wm::kQuit;
        if (sdl::VideoRunning()) {
            TranslatePendingEvents();
            if (sdl::TakeFromQueue(message)) return message.message != wm::kQuit;
        }
        if (sdl::NextPaintMessage(message) || sdl::NextTimerMessage(message)) return true;
        WaitForSomething();
    }
}

void TranslateAndDispatch(const QueuedMessage& message) {
    TranslateKey(message);
    SendWindowMessage(message.window, message.message, message.wParam, message.lParam);
}

}  // namespace platform
