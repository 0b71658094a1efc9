// Waiting for a child with a time limit, and ending it as a crash would.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Process.h"
#include "support/TestSupport.h"

namespace {

QM_CHILD_ENTRY(RunForAMinute) {
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
}

QM_CHILD_ENTRY(EndWithSeven) {
    return 7;
}

TEST(Process, WaitForGivesTheExitCodeOrNothingWhileTheChildRuns) {
    platform::Process child = testing_support::StartChild("EndWithSeven", {});
    EXPECT_EQ(child.WaitFor(60000), std::optional<uint32_t>(7u));
    EXPECT_EQ(child.WaitFor(0), std::optional<uint32_t>(7u));

    platform::Process running = testing_support::StartChild("RunForAMinute", {});
    EXPECT_EQ(running.WaitFor(50), std::nullopt);
    EXPECT_EQ(running.WaitFor(0), std::nullopt);
    ASSERT_TRUE(running.Kill());
}

TEST(Process, KillEndsTheChildAtOnceAndOnlyOnce) {
    platform::Process child = testing_support::StartChild("RunForAMinute", {});
    ASSERT_TRUE(child.Kill());
    const auto code = child.WaitFor(20000);
    ASSERT_TRUE(code.has_value()) << "the child outlived being killed";
    EXPECT_NE(*code, 0u);
    EXPECT_FALSE(child.Kill());
}

}  // namespace
