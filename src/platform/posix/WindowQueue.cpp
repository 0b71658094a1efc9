#include "platform/posix/WindowQueue.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

namespace platform::sdl {
namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<QueuedMessage> messages;
    std::set<WindowHandle> open;
    bool throughSdl = false;
    bool wakePending = false;  // a user event waits in SDL's queue
};

// Never destroyed: a worker thread may still post while the process exits.
Queue& TheQueue() {
    static Queue* queue = new Queue;
    return *queue;
}

// Under the queue's lock. SDL's own queue lock is only ever taken inside ours,
// never the other way round, so pushing here cannot deadlock.
void WakeLocked(Queue& queue) {
    queue.arrived.notify_one();
    if (!queue.throughSdl || queue.wakePending) return;
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    queue.wakePending = SDL_PushEvent(&event) == 1;
}

}  // namespace

bool PostToQueue(const QueuedMessage& message) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    if (message.window != 0 && queue.open.count(message.window) == 0) return false;
    queue.messages.push_back(message);
    WakeLocked(queue);
    return true;
}

void PushToQueue(const QueuedMessage& message) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.messages.push_back(message);
}

void PushToQueueFirst(const QueuedMessage& message) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.messages.push_front(message);
}

bool TakeFromQueue(QueuedMessage& message) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    if (queue.messages.empty()) return false;
    message = queue.messages.front();
    queue.messages.pop_front();
    return true;
}

void OpenMailbox(WindowHandle window) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.open.insert(window);
}

void CloseMailbox(WindowHandle window) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.open.erase(window);
    std::erase_if(queue.messages,
                  [window](const QueuedMessage& message) { return message.window == window; });
}

void WakeThroughSdl() {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    // Posts made before this woke nobody in SDL; none is lost, as the loop
    // looks at the queue before it waits.
    queue.throughSdl = true;
}

void WakeConsumed() {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.wakePending = false;
}

void WaitForQueue() {
    Queue& queue = TheQueue();
    std::unique_lock lock(queue.mutex);
    queue.arrived.wait(lock, [&queue] { return !queue.messages.empty(); });
}

void DestroySdlWindow(SDL_Window* window) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    SDL_DestroyWindow(window);
}

}  // namespace platform::sdl
