#pragma once
// The pipeline's events, from its worker threads to the one thread that
// waits for them, in the order they came.
#include <condition_variable>
#include <deque>
#include <mutex>

#include "ui/StatusMailbox.h"

class StatusQueue {
public:
    // From any thread; never waits for the taker. A null text is empty.
    void Push(int code, double value, const wchar_t* text);
    // The oldest event, once there is one.
    StatusRecord Take();

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<StatusRecord> records_;
};
