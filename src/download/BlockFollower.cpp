#include "download/BlockFollower.h"

#include <utility>

namespace {

constexpr size_t kBlockBytes = 1 << 20;
constexpr size_t kMaxQueuedBlocks = 8;

}  // namespace

BlockFollower::BlockFollower(Store store, Follow follow, Start start)
    : store_(std::move(store)), follow_(std::move(follow)), start_(std::move(start)) {
    current_.reserve(kBlockBytes);
    follower_ = std::thread(&BlockFollower::FollowLoop, this);
}

BlockFollower::~BlockFollower() {
    Finish();
}

bool BlockFollower::Append(const char* data, size_t bytes) {
    if (storeFailed_) return false;
    size_t taken = 0;
    while (taken < bytes) {
        const size_t room = kBlockBytes - current_.size();
        const size_t n = bytes - taken < room ? bytes - taken : room;
        current_.insert(current_.end(), data + taken, data + taken + n);
        taken += n;
        if (current_.size() == kBlockBytes && !HandOver()) return false;
    }
    return true;
}

bool BlockFollower::HandOver() {
    if (current_.empty()) return true;
    if (store_ && !store_(current_)) {
        storeFailed_ = true;
        return false;
    }
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return queued_.size() < kMaxQueuedBlocks; });
    queued_.push_back(std::move(current_));
    if (spare_.empty()) {
        current_ = std::vector<char>();
        current_.reserve(kBlockBytes);
    } else {
        current_ = std::move(spare_.back());
        spare_.pop_back();
    }
    changed_.notify_all();
    return true;
}

bool BlockFollower::Finish() {
    if (!finished_) {
        finished_ = true;
        if (!storeFailed_) HandOver();
        {
            std::lock_guard<std::mutex> guard(lock_);
            closing_ = true;
        }
        changed_.notify_all();
        follower_.join();
    }
    return !storeFailed_ && !startFailed_;
}

void BlockFollower::FollowLoop() {
    const bool started = !start_ || start_();
    std::unique_lock<std::mutex> guard(lock_);
    startFailed_ = !started;
    for (;;) {
        changed_.wait(guard, [this] { return closing_ || !queued_.empty(); });
        if (queued_.empty()) return;
        std::vector<char> block = std::move(queued_.front());
        queued_.pop_front();
        changed_.notify_all();
        guard.unlock();
        follow_(block);
        block.clear();
        guard.lock();
        spare_.push_back(std::move(block));
    }
}
