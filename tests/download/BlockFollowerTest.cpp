// The hand-over between a transfer and the thread that hashes its bytes:
// every byte followed once and in order, whatever the split, and a block that
// could not be stored stops the transfer and is reported.
#include "download/BlockFollower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each byte is computed from its own index, so a dropped, repeated or shifted stretch of input
// does not compare equal the way a constant fill could.
std::string Pattern(size_t bytes) {
    std::string text(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return text;
}

// The total bytes fed and the most bytes handed to one Append; the last slice takes whatever
// remains.
struct Split {
    size_t total;
    size_t piece;
};

class BlockFollowerSplits : public testing::TestWithParam<Split> {};

TEST_P(BlockFollowerSplits, StoresAndFollowsEveryByteOnceInOrder) {
    const std::string input = Pattern(GetParam().total);
    std::string stored, followed;
    bool startedFirst = false;
    {
        // Three callbacks: store a block (true means stored), follow it, and a start check. The
        // start check returns true only while nothing has been followed yet, so a call after the
        // first followed block would make Finish fail.
        BlockFollower follower(
            [&](const std::vector<char>& block) {
                stored.append(block.begin(), block.end());
                return true;
            },
            [&](const std::vector<char>& block) {
                // Turns true on the first follow call, since followed is still empty then. For
                // empty input it must stay false, so no empty block may be followed.
                startedFirst = startedFirst || followed.empty();
                followed.append(block.begin(), block.end());
            },
            [&] { return followed.empty(); });
        // With total 1,048,575 and piece 4096, this makes 255 full slices and a last one of 4095
        // bytes.
        for (size_t at = 0; at < input.size(); at += GetParam().piece) {
            const size_t n = std::min(GetParam().piece, input.size() - at);
            ASSERT_TRUE(follower.Append(input.data() + at, n));
        }
        // The second Finish must also report success, so Finish may be called again after it has
        // finished.
        EXPECT_TRUE(follower.Finish());
        EXPECT_TRUE(follower.Finish());
    }
    // Checked only after the follower has been destroyed at the end of the block above.
    EXPECT_TRUE(stored == input);
    EXPECT_TRUE(followed == input);
    EXPECT_EQ(startedFirst, !input.empty());
}

// The cases cover empty input, one byte, sizes just under and at 1 MiB, and a 3 MiB piece that
// leaves a 5-byte tail. They also cover over twenty megabytes in 7-byte slices.
INSTANTIATE_TEST_SUITE_P(Pieces, BlockFollowerSplits,
                         testing::Values(Split{0, 1}, Split{1, 1}, Split{(1 << 20) - 1, 4096},
                                         Split{1 << 20, 1 << 20}, Split{(9 << 20) + 17, 16384},
                                         Split{(3 << 20) + 5, 3 << 20}, Split{(20 << 20) + 3, 7}));

// The store callback succeeds only on its first call. The 2 MiB Append fails, and later calls fail
// without storing again, so stores stays at 2.
TEST(BlockFollower, AFailedStoreStopsTheTransferAndIsReported) {
    const std::string input = Pattern(5 << 20);
    int stores = 0;
    size_t followed = 0;
    BlockFollower follower([&](const std::vector<char>&) { return ++stores < 2; },
                           [&](const std::vector<char>& block) { followed += block.size(); });
    EXPECT_TRUE(follower.Append(input.data(), 1 << 20));
    EXPECT_FALSE(follower.Append(input.data(), 2 << 20));
    EXPECT_FALSE(follower.Append(input.data(), 1));
    EXPECT_FALSE(follower.Finish());
    EXPECT_EQ(stores, 2);
    EXPECT_EQ(followed, size_t{1} << 20);  // the block that was not stored is not followed
}

// With no store callback, Append still succeeds and every byte is followed; only the start check's
// false return makes Finish fail.
TEST(BlockFollower, AFailedStartIsReportedByFinish) {
    size_t followed = 0;
    BlockFollower follower(
        nullptr, [&](const std::vector<char>& block) { followed += block.size(); },
        [] { return false; });
    const std::string input = Pattern(3000);
    EXPECT_TRUE(follower.Append(input.data(), input.size()));
    EXPECT_FALSE(follower.Finish());
    EXPECT_EQ(followed, input.size());
}

}  // namespace
