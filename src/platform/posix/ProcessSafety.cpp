#include <signal.h>

#include <cstdlib>

#include "platform/ProcessSafety.h"

namespace platform {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kStackBytes = 256 << 10;

CrashReporter crashReporter = nullptr;
volatile sig_atomic_t reporting = 0;

void OnFatalSignal(int signal) {
    // A fault inside the report itself goes straight to the default action.
    if (!reporting && crashReporter) {
        reporting = 1;
        crashReporter();
    }
    // SA_RESETHAND has put the default action back: raising again ends the
    // process the way the fault would have.
    raise(signal);
}

}  // namespace

void HardenLibrarySearch() {}

void InstallCrashFilter(CrashReporter reporter) {
    crashReporter = reporter;
    static void* const stackMemory = std::malloc(kStackBytes);
    if (stackMemory) {
        stack_t stack = {};
        stack.ss_sp = stackMemory;
        stack.ss_size = kStackBytes;
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action = {};
    action.sa_handler = &OnFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

}  // namespace platform
