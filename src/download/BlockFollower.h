#pragma once
// Gathers the bytes of a transfer into large blocks and hands each to a
// thread of its own that follows them (hashes them) while the transfer goes
// on. When that thread falls behind, the transfer waits instead of the memory
// growing.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BlockFollower {
public:
    // Runs on the caller's thread for each full block before it is handed
    // over (writing it to its file); false stops the transfer.
    using Store = std::function<bool(const std::vector<char>& block)>;
    // Runs on the follower's thread for every block, in order.
    using Follow = std::function<void(const std::vector<char>& block)>;
    // Runs on the follower's thread before the first block; false is kept as
    // a failure that Finish reports.
    using Start = std::function<bool()>;

    BlockFollower(Store store, Follow follow, Start start = nullptr);
    BlockFollower(const BlockFollower&) = delete;
    BlockFollower& operator=(const BlockFollower&) = delete;
    ~BlockFollower();

    // False once a block could not be stored.
    bool Append(const char* data, size_t bytes);
    // Hands over the last block and waits until every block is followed.
    // False when a block could not be stored or the start failed. Later calls
    // return the same.
    bool Finish();

private:
    void FollowLoop();
    bool HandOver();

    Store store_;
    Follow follow_;
    Start start_;
    std::vector<char> current_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> queued_;
    std::vector<std::vector<char>> spare_;
    bool closing_ = false;
    bool storeFailed_ = false;
    bool startFailed_ = false;
    bool finished_ = false;
    std::thread follower_;
};
