#include "app/StatusQueue.h"

void StatusQueue::Push(int code, double value, const wchar_t* text) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        records_.push_back({code, value, text ? text : L""});
    }
    arrived_.notify_one();
}

StatusRecord StatusQueue::Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait(lock, [this] { return !records_.empty(); });
    StatusRecord record = std::move(records_.front());
    records_.pop_front();
    return record;
}
