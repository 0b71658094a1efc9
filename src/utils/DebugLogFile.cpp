#include "utils/DebugLogFile.h"

#include <cstdio>
#include <mutex>
#include <new>

#include "platform/Files.h"
#include "platform/Text.h"
#include "utils/DebugLog.h"

namespace Utils {

namespace {

struct SupportLog {
    std::mutex lock;
    platform::CFile file;
};

// Never destroyed: threads may still log while the process ends.
SupportLog& TheSupportLog() {
    static SupportLog* log = new SupportLog;
    return *log;
}

}  // namespace

void SetDebugLogFile(const std::wstring& path) noexcept {
    SupportLog& log = TheSupportLog();
    bool opened = true;
    {
        std::lock_guard<std::mutex> guard(log.lock);
        log.file.reset();
        if (!path.empty()) {
            // Binary: the lines carry their own CR LF.
            log.file = platform::OpenCFile(path, "ab");
            opened = log.file != nullptr;
        }
    }
    if (!opened)
        DEBUG_LOG(L"support log %s cannot be opened; lines go to the debug channel only", path);
}

void AppendToDebugLogFile(const std::wstring& line) noexcept {
    SupportLog& log = TheSupportLog();
    try {
        const std::string text = platform::ToUtf8(line);
        std::lock_guard<std::mutex> guard(log.lock);
        if (!log.file) return;
        std::fwrite(text.data(), 1, text.size(), log.file.get());
        std::fflush(log.file.get());
    } catch (const std::bad_alloc&) {
        // As on the channel: a line without memory is dropped.
    }
}

}  // namespace Utils
