#pragma once
// The message queue of the SDL backend: the only part of it that other
// threads touch. Posted and translated messages wait here in order. A post
// wakes the UI thread with an SDL user event once SDL runs, and through a
// condition variable before that.
#include "platform/Window.h"

struct SDL_Window;

namespace platform::sdl {

// Any thread. False for a window that is not open for messages (0 always is:
// a message for the thread itself).
bool PostToQueue(const QueuedMessage& message);
// The UI thread's own messages for a window it knows to be alive; no wake-up
// needed. First: before everything queued (characters after their key).
void PushToQueue(const QueuedMessage& message);
void PushToQueueFirst(const QueuedMessage& message);
bool TakeFromQueue(QueuedMessage& message);

void OpenMailbox(WindowHandle window);
// Drops the window's queued messages; later posts to it fail.
void CloseMailbox(WindowHandle window);

// From now on posters wake the loop through SDL's event queue.
void WakeThroughSdl();
// The loop took the wake-up event: the next post must push another.
void WakeConsumed();
// Without SDL: waits until something is queued.
void WaitForQueue();

// A poster's wake-up may still be on its way to the window the loop last
// waited on (SDL picks it before the loop wakes, and X reports a wake-up sent
// to a window that is gone as a fatal error): windows are destroyed only
// while no post is under way.
void DestroySdlWindow(SDL_Window* window);

}  // namespace platform::sdl
