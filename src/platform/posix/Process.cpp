/*
 * Process-wide queries (process and thread id, local time, executable path, arguments) and a
 * Process class that starts a child with posix_spawn, then polls or blocks for its exit with
 * waitpid and can kill it. A Process keeps the child's pid in handle_ and caches its decoded exit
 * code once reaped, because a pid can be waited for only once. Start calls Close first, so one
 * object can be reused for another child.
 */
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/CommandLine.h"
#include "platform/Process.h"
#include "platform/Text.h"

extern char** environ;

namespace platform {

uint32_t CurrentProcessId() { return static_cast<uint32_t>(::getpid()); }
// SYS_gettid gives the kernel's id for the calling thread, which equals the process id on the main
// thread.
uint32_t CurrentThreadId() { return static_cast<uint32_t>(::syscall(SYS_gettid)); }

LocalTime GetLocalTime() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    // tm_year counts from 1900 and tm_mon from 0; the milliseconds come from the microseconds,
    // e.g. 123456 µs gives 123.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,   local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(now.tv_usec / 1000)};
}

std::wstring ModuleFileName() {
    std::string path(256, '\0');
    for (;;) {
        // readlink neither ends the text with a NUL nor reports a cut: a result that fills the
        // buffer may be cut, so the buffer doubles (256, 512, …) until the result is shorter.
        ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return FromUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

std::vector<std::wstring> ProcessArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    // The kernel gives the arguments separated and ended by NUL bytes, e.g. "a\0\0bc\0" splits
    // into "a", "" and "bc", with no empty argument after the last NUL.
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::wstring> arguments;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        arguments.push_back(FromUtf8(std::string_view(all).substr(start, end - start)));
        start = end + 1;
    }
    return arguments;
}

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
    return SplitCommandLineLikeShell(commandLine);
}

bool Process::Start(const std::wstring& commandLine, const SpawnOptions& options) {
    Close();
    std::vector<std::wstring> arguments = SplitCommandLine(commandLine);
    // posix_spawn does not search PATH, so the first argument must be a path to the program.
    if (arguments.empty() || arguments[0].empty()) return false;
    std::vector<std::string> narrow;
    for (const auto& argument : arguments) narrow.push_back(ToUtf8(argument));
    std::vector<char*> argv;
    // argv points into the strings in narrow, which must stay unchanged until the spawn is done.
    for (auto& argument : narrow) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const NativeHandle given[] = {options.stdIn, options.stdOut, options.stdErr};
    for (int target = 0; target < 3; ++target) {
        if (given[target] != kNoHandle) {
            // The index is the target descriptor (0, 1, 2); one not given is inherited from this
            // process.
            posix_spawn_file_actions_adddup2(&actions, static_cast<int>(given[target]), target);
        }
    }
    pid_t pid = 0;
    int result = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn reports failure through its return value, not errno.
    if (result != 0) return false;
    handle_ = pid;
    id_ = static_cast<uint32_t>(pid);
    return true;
}

namespace {
uint32_t DecodeStatus(int status) {
    // E.g. a child ended by SIGKILL (9) reports 137.
    if (WIFEXITED(status)) return static_cast<uint32_t>(WEXITSTATUS(status));
    // Killed by a signal: report it the way a shell does.
    return 128u + static_cast<uint32_t>(WTERMSIG(status));
}
}  // namespace

uint32_t Process::ExitCode() {
    if (handle_ == kNoHandle || exited_) return exitCode_;
    int status = 0;
    pid_t done = ::waitpid(static_cast<pid_t>(handle_), &status, WNOHANG);
    // With WNOHANG, waitpid returns 0 while the child runs; that, and any error, read as still
    // active.
    if (done != static_cast<pid_t>(handle_)) return kStillActive;
    exited_ = true;
    exitCode_ = DecodeStatus(status);
    return exitCode_;
}

uint32_t Process::Wait() {
    if (handle_ == kNoHandle || exited_) return exitCode_;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(static_cast<pid_t>(handle_), &status, 0);
    } while (done < 0 && errno == EINTR);
    exited_ = true;
    // exited_ is set either way, so later calls return the cached value instead of waiting again.
    exitCode_ = done == static_cast<pid_t>(handle_) ? DecodeStatus(status) : kStillActive;
    return exitCode_;
}

std::optional<uint32_t> Process::WaitFor(int timeoutMs) {
    // The steady clock is not moved by changes to the wall clock; a timeout of 0 checks just once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (ExitCode() == kStillActive) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exitCode_;
}

bool Process::Kill() {
    if (handle_ == kNoHandle || exited_) return false;
    // Success means the signal was sent, not that the child is gone; Wait or ExitCode still reaps
    // it.
    return ::kill(static_cast<pid_t>(handle_), SIGKILL) == 0;
}

void Process::Close() {
    // A child still running when its handle closes is reaped by nobody until
    // the parent ends; that matches a closed Win32 process handle.
    handle_ = kNoHandle;
    id_ = 0;
    exited_ = false;
    exitCode_ = kStillActive;
}

}  // namespace platform
