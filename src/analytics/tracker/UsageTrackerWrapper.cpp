/*
 * Forwards each tracking call to the wrapped UsageTrackerImpl and keeps any exception it throws
 * from reaching the caller. Each track method hands a lambda to Guarded. Guarded does nothing when
 * there is no implementation, runs the call, and on any exception prints which operation failed,
 * but only when the implementation has a track logger. The locale refresh and the primary id query
 * call the implementation directly, without that guard; the id query gives an empty string when
 * there is no implementation.
 */
#include "analytics/tracker/UsageTrackerWrapper.h"

#include <cstdio>

namespace varen::tracking {

// impl_ may be null; every method then does nothing or returns an empty result.
UsageTrackerWrapper::UsageTrackerWrapper(std::unique_ptr<UsageTrackerImpl> impl)
    : impl_(std::move(impl)) {}

// operation only names the call in the failure line; call receives the implementation by
// reference.
template <typename Call>
void UsageTrackerWrapper::Guarded(const char* operation, Call&& call) {
    if (!impl_) return;
    try {
        call(*impl_);
    } catch (...) {
        // The line goes to standard output and is flushed at once, so it shows even if the process
        // ends soon after.
        if (impl_->getTrackLogger()) {
            std::printf("Failed to %s\n", operation);
            std::fflush(stdout);
        }
    }
}

void UsageTrackerWrapper::trackActivity(const KxContextProperties& context) {
    Guarded("trackActivity", [&](UsageTrackerImpl& t) { t.trackActivity(context); });
}
void UsageTrackerWrapper::trackLaunch(const KxContextProperties& context) {
    Guarded("trackLaunch", [&](UsageTrackerImpl& t) { t.trackLaunch(context); });
}
void UsageTrackerWrapper::trackLogin(const KxUserInfo& user, bool success,
                                     const std::string& reason,
                                     const KxContextProperties& context) {
    Guarded("trackLogin",
            [&](UsageTrackerImpl& t) { t.trackLogin(user, success, reason, context); });
}
void UsageTrackerWrapper::trackClick(const KxEventClick& event,
                                     const KxContextProperties& context) {
    Guarded("trackClick", [&](UsageTrackerImpl& t) { t.trackClick(event, context); });
}
void UsageTrackerWrapper::trackView(const KxEventView& event, const KxContextProperties& context) {
    Guarded("trackView", [&](UsageTrackerImpl& t) { t.trackView(event, context); });
}
void UsageTrackerWrapper::trackCashier(const KxEventCashier& event,
                                       const KxContextProperties& context) {
    Guarded("trackCashier", [&](UsageTrackerImpl& t) { t.trackCashier(event, context); });
}
void UsageTrackerWrapper::trackShare(const KxEventShare& event,
                                     const KxContextProperties& context) {
    Guarded("trackShare", [&](UsageTrackerImpl& t) { t.trackShare(event, context); });
}
void UsageTrackerWrapper::trackTask(const KxEventTask& event, const KxContextProperties& context) {
    Guarded("trackTask", [&](UsageTrackerImpl& t) { t.trackTask(event, context); });
}
void UsageTrackerWrapper::trackFile(const KxEventFile& event, const KxContextProperties& context) {
    Guarded("trackFile", [&](UsageTrackerImpl& t) { t.trackFile(event, context); });
}
void UsageTrackerWrapper::trackOrder(const KxEventOrder& event,
                                     const KxContextProperties& context) {
    Guarded("trackOrder", [&](UsageTrackerImpl& t) { t.trackOrder(event, context); });
}
void UsageTrackerWrapper::trackPayment(const KxEventPayment& event,
                                       const KxContextProperties& context) {
    Guarded("trackPayment", [&](UsageTrackerImpl& t) { t.trackPayment(event, context); });
}
void UsageTrackerWrapper::trackUninstall(const std::string& reason,
                                         const KxContextProperties& context) {
    Guarded("trackUninstall", [&](UsageTrackerImpl& t) { t.trackUninstall(reason, context); });
}
void UsageTrackerWrapper::trackCrash(const std::string& reason) {
    Guarded("trackCrash", [&](UsageTrackerImpl& t) { t.trackCrash(reason); });
}
void UsageTrackerWrapper::trackUpdate(const KxEventUpdate& event,
                                      const KxContextProperties& context) {
    Guarded("trackUpdate", [&](UsageTrackerImpl& t) { t.trackUpdate(event, context); });
}
// The notification pointer is passed on unchanged; the wrapper does not check it.
void UsageTrackerWrapper::trackAppOpenNotification(const KxAppOpenNotification* notification,
                                                   const KxContextProperties& context) {
    Guarded("trackAppOpenNotification",
            [&](UsageTrackerImpl& t) { t.trackAppOpenNotification(notification, context); });
}

// Not wrapped in Guarded: an exception from the implementation reaches the caller here.
void UsageTrackerWrapper::refreshLocaleProperties(const std::string& locale) {
    if (impl_) impl_->refreshLocaleProperties(locale);
}

std::string UsageTrackerWrapper::getPrimaryDistinctId() {
    return impl_ ? impl_->getPrimaryDistinctId() : std::string();
}

}  // namespace varen::tracking
