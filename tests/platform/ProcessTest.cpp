// Waiting for a child with a time limit, and ending it as a crash would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/Pipe.h"
#include "platform/Process.h"
#include "support/TestSupport.h"

namespace {

QM_CHILD_ENTRY(RunForAMinute) {
    std::puts("running");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
}

// A child that runs for a minute, returned once it has said that it runs.
// Killed any earlier, a console child under Wine can leave its console's host
// behind, and that host keeps this program's output open for minutes after
// the program has ended (ctest waits for it).
platform::Process StartRunningChild() {
    platform::NativeHandle readEnd, writeEnd;
    if (!platform::CreatePipe(readEnd, writeEnd)) throw std::runtime_error("no pipe");
    platform::SpawnOptions options;
    options.stdOut = writeEnd;
    platform::Process child = testing_support::StartChild("RunForAMinute", {}, options);
    platform::CloseHandle(writeEnd);
    std::string said;
    char buffer[64];
    for (long n; said.find('\n') == std::string::npos &&
                 (n = platform::ReadHandle(readEnd, buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<size_t>(n));
    }
    platform::CloseHandle(readEnd);
    if (said.rfind("running", 0) != 0) throw std::runtime_error("the child never said it runs");
    return child;
}

QM_CHILD_ENTRY(EndWithSeven) {
    return 7;
}

TEST(Process, WaitForGivesTheExitCodeOrNothingWhileTheChildRuns) {
    platform::Process child = testing_support::StartChild("EndWithSeven", {});
    EXPECT_EQ(child.WaitFor(60000), std::optional<uint32_t>(7u));
    EXPECT_EQ(child.WaitFor(0), std::optional<uint32_t>(7u));

    platform::Process running = StartRunningChild();
    EXPECT_EQ(running.WaitFor(50), std::nullopt);
    EXPECT_EQ(running.WaitFor(0), std::nullopt);
    ASSERT_TRUE(running.Kill());
}

TEST(Process, KillEndsTheChildAtOnceAndOnlyOnce) {
    platform::Process child = StartRunningChild();
    ASSERT_TRUE(child.Kill());
    const auto code = child.WaitFor(20000);
    ASSERT_TRUE(code.has_value()) << "the child outlived being killed";
    EXPECT_NE(*code, 0u);
    EXPECT_FALSE(child.Kill());
}

}  // namespace
