/*
 * Starts a child process whose standard streams are the object's pipes and drains its error stream
 * on a background thread into a capped buffer. Start hands the error pipe's read end to that
 * thread. ErrorOutput waits on a condition variable until the thread marks the stream ended. Close
 * stops and joins the thread before closing the process and pipes, and the destructor calls Close.
 */
#include "utils/ChildProcess.h"

#include <algorithm>
#include <utility>

#include "platform/Pipe.h"
#include "utils/Exception.h"

namespace Utils {

namespace {

// How long the error reader waits for bytes before it looks whether to stop.
constexpr int kErrorPollMs = 20;

}  // namespace

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess() {
    Close();
}

void ChildProcess::Start(const std::wstring& line) {
    if (line.size() > kMaxCommandLine) {
        throw Exception(L"command line longer than " + std::to_wstring(kMaxCommandLine) +
                        L" characters");
    }
    // A second start is refused while the child runs or once any child-side pipe end is no longer
    // open.
    if (process.Running() || errPipe.writeEnd == platform::kNoHandle ||
        outPipe.writeEnd == platform::kNoHandle || inPipe.readEnd == platform::kNoHandle) {
        throw Exception(L"child process already started");
    }
    commandLine = line;
    platform::SpawnOptions options;
    options.stdIn = inPipe.readEnd;
    options.stdOut = outPipe.writeEnd;
    options.stdErr = errPipe.writeEnd;
    if (!process.Start(commandLine, options)) throw Exception();

    // The parent's copies of the child's ends are closed, so the pipes reach end of file once the
    // child and anything sharing them close theirs.
    platform::CloseHandle(outPipe.writeEnd);
    platform::CloseHandle(errPipe.writeEnd);
    platform::CloseHandle(inPipe.readEnd);

    // The read end moves to the thread and the member becomes kNoHandle, so only the thread closes
    // it and errPipe.Close does not close it again.
    errorReader_ = std::thread(&ChildProcess::ReadErrors, this,
                               std::exchange(errPipe.readEnd, platform::kNoHandle));
}

void ChildProcess::ReadErrors(platform::NativeHandle readEnd) {
    char buffer[4096];
    while (!stopReading_) {
        // The short wait lets the loop notice stopReading_ within about 20 ms even while the child
        // stays silent.
        if (!platform::WaitReadable(readEnd, kErrorPollMs)) continue;
        const long n = platform::ReadHandle(readEnd, buffer, sizeof buffer);
        // Zero means end of stream and a negative value a read error; either ends the reader.
        if (n <= 0) break;
        std::lock_guard<std::mutex> guard(errorLock_);
        // room never goes below zero, because appends are capped at it. Past 1 MiB, bytes are
        // still read so the child does not block, but they are dropped.
        const size_t room = kMaxErrorOutput - errorText_.size();
        errorText_.append(buffer, std::min(room, static_cast<size_t>(n)));
    }
    platform::CloseHandle(readEnd);
    std::lock_guard<std::mutex> guard(errorLock_);
    // errorDone_ is set under the lock and then waiters are notified, so ErrorOutput cannot miss
    // the change.
    errorDone_ = true;
    errorEnded_.notify_all();
}

bool ChildProcess::WriteInput(std::string_view data) {
    if (inPipe.writeEnd == platform::kNoHandle) return false;
    while (!data.empty()) {
        // Partial writes are continued with the remaining data until all of it is written.
        long n = platform::WriteHandle(inPipe.writeEnd, data.data(), data.size());
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void ChildProcess::CloseInput() {
    platform::CloseHandle(inPipe.writeEnd);
}

std::string ChildProcess::ErrorOutput() {
    // Without a started reader nothing would ever set errorDone_, so this returns empty instead of
    // waiting forever.
    if (!errorReader_.joinable()) return {};
    std::unique_lock<std::mutex> guard(errorLock_);
    errorEnded_.wait(guard, [&] { return errorDone_; });
    return errorText_;
}

void ChildProcess::Close() {
    if (errorReader_.joinable()) {
        // The reader sees the flag within one poll and exits, whether or not the stream has ended.
        stopReading_ = true;
        errorReader_.join();
    }
    process.Close();
    errPipe.Close();
    outPipe.Close();
    inPipe.Close();
}

}  // namespace Utils
