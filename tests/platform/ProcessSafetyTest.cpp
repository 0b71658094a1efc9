// The crash filter: a fault nothing handles reaches the reporter once, and
// then still ends the process the way the fault would have.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/ProcessSafety.h"

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace {

#ifndef _WIN32
// The reporter handed to InstallCrashFilter; each death test's pattern "^crash reported\n$"
// requires stderr to hold exactly this one line, so a second report or any other output fails the
// test.
void SayReported() {
    std::fputs("crash reported\n", stderr);
}

// One way to fault: a label for the trace, the signal the child must die of, and the function that
// causes it.
struct FaultCase {
    const char* name;
    int signal;
    void (*fault)();
};

TEST(CrashFilter, ReportsTheFaultThenEndsTheProcessByIt) {
    const FaultCase cases[] = {
        {"abort", SIGABRT, [] { std::abort(); }},
        {"write to a page without access", SIGSEGV,
         [] {
             // PROT_NONE leaves the page with no access at all, so the write below raises SIGSEGV.
             void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             *static_cast<volatile int*>(page) = 1;
         }},
        {"raised bus error", SIGBUS, [] { std::raise(SIGBUS); }},
    };
    // The threadsafe style runs the death test's child by starting the test binary again rather
    // than by a bare fork.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The child installs the filter and then faults; the parent wants death by the fault's own
        // signal, so the filter must report and then let that signal end the process.
        EXPECT_EXIT(
            {
                platform::InstallCrashFilter(&SayReported);
                c.fault();
            },
            testing::KilledBySignal(c.signal), "^crash reported\n$");
    }
}

// AddressSanitizer reports a stack overflow itself, before any handler.
#if defined(__SANITIZE_ADDRESS__)
#define QM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef QM_ADDRESS_SANITIZER
// Each call keeps a 1 KiB volatile frame and still uses it after the recursive call returns, so
// the recursion cannot become a loop; starting at 0 the depth only grows until the stack runs out.
int StackDepth(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) return 0;
    return StackDepth(depth + 1) + frame[0];
}

// The report must still come out after the thread's stack is exhausted, and the process must still
// die of SIGSEGV.
TEST(CrashFilter, ReportsAStackOverflowOnItsOwnStack) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // StackDepth never returns here; exit only gives its result a use.
    EXPECT_EXIT(
        {
            platform::InstallCrashFilter(&SayReported);
            std::exit(StackDepth(0));
        },
        testing::KilledBySignal(SIGSEGV), "^crash reported\n$");
}
#endif
#endif  // _WIN32

}  // namespace
