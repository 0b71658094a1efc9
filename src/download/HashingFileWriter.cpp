/*
 * Cuts a download into 1 MiB blocks. The transfer thread fills current_, writes each full block to
 * the file and queues it under lock_. The hasher thread started in the constructor first hashes
 * the prefix read back from path_, then takes the queued blocks in order, updates the MD5, hands
 * them to the signature and returns their buffers to spare_. Finish flushes the last partial
 * block, sets closing_ and joins the hasher.
 */
#include "download/HashingFileWriter.h"

#include "download/PartFile.h"

namespace {

constexpr size_t kBlockBytes = 1 << 20;
// Blocks waiting for the hash; when the hash falls behind, the transfer waits
// instead of the memory growing.
constexpr size_t kMaxQueuedBlocks = 8;

}  // namespace

HashingFileWriter::HashingFileWriter(FILE* file, std::string path, int64_t prefixBytes,
                                     platform::PackageSignature& signature)
    : file_(file),
      path_(std::move(path)),
      prefixBytes_(prefixBytes > 0 ? prefixBytes : 0),
      signature_(signature) {
    current_.reserve(kBlockBytes);
    hasher_ = std::thread(&HashingFileWriter::HashLoop, this);
}

HashingFileWriter::~HashingFileWriter() {
    Finish();
}

size_t HashingFileWriter::Write(const char* data, size_t bytes) {
    if (writeFailed_) return 0;
    size_t taken = 0;
    while (taken < bytes) {
        // A write of 3 MiB plus 10 bytes into an empty block fills and flushes three blocks and
        // leaves 10 bytes in current_ for the next call or for Finish.
        const size_t room = kBlockBytes - current_.size();
        const size_t n = bytes - taken < room ? bytes - taken : room;
        current_.insert(current_.end(), data + taken, data + taken + n);
        taken += n;
        if (current_.size() == kBlockBytes && !Flush()) return 0;
    }
    return bytes;
}

bool HashingFileWriter::Flush() {
    if (current_.empty()) return true;
    if (std::fwrite(current_.data(), 1, current_.size(), file_) != current_.size()) {
        writeFailed_ = true;
        return false;
    }
    std::unique_lock<std::mutex> guard(lock_);
    // The transfer thread waits while kMaxQueuedBlocks blocks are queued; each pop in HashLoop
    // notifies changed_.
    changed_.wait(guard, [this] { return queued_.size() < kMaxQueuedBlocks; });
    queued_.push_back(std::move(current_));
    if (spare_.empty()) {
        current_ = std::vector<char>();
    } else {
        current_ = std::move(spare_.back());
        spare_.pop_back();
    }
    current_.reserve(kBlockBytes);
    changed_.notify_all();
    return true;
}

bool HashingFileWriter::Finish() {
    if (!finished_) {
        finished_ = true;
        // Flushing before closing_ is set queues the last block before the hasher can see closing_
        // together with an empty queue.
        Flush();
        {
            std::lock_guard<std::mutex> guard(lock_);
            closing_ = true;
        }
        changed_.notify_all();
        hasher_.join();
    }
    return !writeFailed_ && !prefixFailed_;
}

void HashingFileWriter::HashLoop() {
    // The prefix is hashed before any queued block, so the MD5 and the signature see the bytes in
    // file order.
    const bool prefixRead = HashPrefix();
    std::unique_lock<std::mutex> guard(lock_);
    prefixFailed_ = !prefixRead;
    for (;;) {
        changed_.wait(guard, [this] { return closing_ || !queued_.empty(); });
        // The queue can only be empty here once closing_ is set, and Finish queued its last block
        // before that, so every block has been hashed.
        if (queued_.empty()) return;
        std::vector<char> block = std::move(queued_.front());
        queued_.pop_front();
        changed_.notify_all();
        guard.unlock();
        md5_.Update(block.data(), block.size());
        // The signature keeps the block and gives back one it is done with.
        signature_.Take(block);
        guard.lock();
        spare_.push_back(std::move(block));
    }
}

bool HashingFileWriter::HashPrefix() {
    if (prefixBytes_ == 0) return true;
    const StdioFile earlier = StdioFile::Open(path_, "rb");
    if (!earlier) return false;
    std::vector<char> block(kBlockBytes);
    int64_t left = prefixBytes_;
    while (left > 0) {
        const size_t want =
            left < static_cast<int64_t>(block.size()) ? static_cast<size_t>(left) : block.size();
        const size_t got = std::fread(block.data(), 1, want, earlier.get());
        if (got == 0) break;
        md5_.Update(block.data(), got);
        signature_.Update(block.data(), got);
        left -= static_cast<int64_t>(got);
    }
    // False when the file ends early: a 5 MiB prefix over a 4 MiB file leaves 1 MiB in left.
    return left == 0;
}
