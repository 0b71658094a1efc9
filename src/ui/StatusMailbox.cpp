/*
 * Posts heap records to the window with their address as lParam and keeps ownership in posted_
 * until Take hands them out, all under one mutex.
 */
#include "ui/StatusMailbox.h"

void StatusMailbox::Post(int code, double value, const wchar_t* text) {
    auto record = std::make_unique<StatusRecord>(StatusRecord{code, value, text ? text : L""});
    const intptr_t address = reinterpret_cast<intptr_t>(record.get());
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The record is stored before posting, so the window thread can take it even if the
        // message arrives before Post returns.
        posted_.emplace(address, std::move(record));
    }
    if (!platform::PostWindowMessage(window_, message_, 0, address)) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // When posting fails, the record is erased and freed, since no message will ever name it.
        posted_.erase(address);
    }
}

std::unique_ptr<StatusRecord> StatusMailbox::Take(intptr_t lParam) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = posted_.find(lParam);
    // An address that was never posted, or that was already taken, yields null.
    if (found == posted_.end()) return nullptr;
    std::unique_ptr<StatusRecord> record = std::move(found->second);
    posted_.erase(found);
    return record;
}
