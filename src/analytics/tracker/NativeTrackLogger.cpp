/*
 * Keeps one log file open for appending behind a mutex; every member takes the lock, and the
 * destructor closes the file through Close.
 */
#include "analytics/tracker/NativeTrackLogger.h"

#include "analytics/tracker/TrackerFiles.h"

namespace varen::tracking {

NativeTrackLogger::~NativeTrackLogger() {
    Close();
}

void NativeTrackLogger::Open(const std::string& path) {
    std::lock_guard<std::mutex> guard(lock_);
    // If the same path is already open, nothing happens; otherwise the old file is closed first,
    // including when an earlier open of this same path failed.
    if (path == path_ && file_) return;
    file_.reset();
    // Appending creates the file when it is missing and keeps what is there.
    file_ = platform::OpenCFile(WidePath(path), "ab");
    path_ = path;
}

void NativeTrackLogger::Close() {
    std::lock_guard<std::mutex> guard(lock_);
    file_.reset();
}

std::string NativeTrackLogger::path() const {
    std::lock_guard<std::mutex> guard(lock_);
    return path_;
}

bool NativeTrackLogger::IsOpen() const {
    std::lock_guard<std::mutex> guard(lock_);
    return file_ != nullptr;
}

}  // namespace varen::tracking
