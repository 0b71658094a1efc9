#pragma once
// Carries the pipeline's events from its worker threads to the window: each
// event is copied into a record on the heap and posted to the window with the
// record's address as lParam; the window takes the record back when the
// message arrives. The mailbox keeps every record it posted until it is taken,
// so a message that never arrives (the window was gone) loses nothing and a
// message with an address it never gave out (another program can post the same
// number) is refused instead of freed.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/Window.h"

struct StatusRecord {
    int code = 0;
    double value = 0;
    std::wstring text;
};

class StatusMailbox {
public:
    StatusMailbox(platform::WindowHandle window, uint32_t message)
        : window_(window), message_(message) {}

    // From any thread; never blocks for long. A null text is empty.
    void Post(int code, double value, const wchar_t* text);
    // On the window's thread: the record that lParam names, or null when this
    // mailbox did not post it (or it was taken already).
    std::unique_ptr<StatusRecord> Take(intptr_t lParam);

private:
    const platform::WindowHandle window_;
    const uint32_t message_;
    std::mutex mutex_;
    std::unordered_map<intptr_t, std::unique_ptr<StatusRecord>> posted_;
};
