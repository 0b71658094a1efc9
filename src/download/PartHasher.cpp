#include "download/PartHasher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "download/PartFile.h"

namespace {

// Blocks handed over and not yet hashed; when the hash falls behind, the
// writer waits instead of the memory growing.
constexpr size_t kMaxHandedBlocks = 8;
// With this many blocks waiting the hash is the slowest stage: the processor,
// not the network, limits the download. A part behind the one being hashed
// then gives way for a while, so that the bytes the hash needs next arrive
// first and the hash keeps a processor to itself; it still writes a block
// after the pause, so its connection never falls silent.
constexpr size_t kBusyBlocks = kMaxHandedBlocks / 2;
constexpr auto kGiveWay = std::chrono::milliseconds(50);
// Read from a part file at a time.
constexpr size_t kReadBytes = 1 << 20;

// Reads bytes at offset from the part file, opening it on first use, straight
// into `into`: the file has no C buffer, so nothing is read ahead of what the
// writers have counted.
bool ReadPart(StdioFile& file, const std::string& path, int64_t& position, int64_t offset,
              char* into, size_t bytes) {
    if (!file) {
        file = StdioFile::Open(path, "rb");
        if (!file || std::setvbuf(file.get(), nullptr, _IONBF, 0) != 0) return false;
        position = 0;
    }
    if (position != offset && std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0) {
        return false;
    }
    const size_t got = std::fread(into, 1, bytes, file.get());
    position = offset + static_cast<int64_t>(got);
    return got == bytes;
}

}  // namespace

PartHasher::PartHasher(std::vector<Part> parts, platform::PackageSignature& signature)
    : parts_(std::move(parts)), signature_(signature) {
    thread_ = std::thread(&PartHasher::Run, this);
}

PartHasher::~PartHasher() {
    Stop();
    if (thread_.joinable()) thread_.join();
}

void PartHasher::Written(size_t index, std::vector<char>& block) {
    const auto bytes = static_cast<int64_t>(block.size());
    std::unique_lock<std::mutex> lock(lock_);
    if (index > front_) {
        room_.wait_for(lock, kGiveWay, [this] { return over_ || handed_.size() < kBusyBlocks; });
    }
    Part& part = parts_[index];
    // Everything before these bytes is hashed or handed over, so the hash
    // wants them next: it takes them here rather than reading them back.
    if (!over_ && index == front_ && hashed_ + handedBytes_ == part.onDisk) {
        room_.wait(lock, [this] { return over_ || handed_.size() < kMaxHandedBlocks; });
        if (!over_) {
            handed_.push_back(std::move(block));
            handedBytes_ += bytes;
            block.clear();
            if (!spare_.empty()) {
                block.swap(spare_.back());
                spare_.pop_back();
            }
        }
    }
    part.onDisk += bytes;
    lock.unlock();
    arrived_.notify_one();
}

void PartHasher::Ended(size_t index) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        parts_[index].ended = true;
    }
    arrived_.notify_one();
}

void PartHasher::Stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopRequested_ = true;
    }
    arrived_.notify_one();
}

std::string PartHasher::Result() {
    if (thread_.joinable()) thread_.join();
    return result_;
}

void PartHasher::Run() {
    Utils::Md5 digest;
    bool complete = true;
    for (size_t i = 0; complete && i < parts_.size(); ++i) complete = HashPart(i, digest);
    {
        std::lock_guard<std::mutex> guard(lock_);
        over_ = true;
        if (complete) result_ = Utils::Md5::ToHex(digest.Final());
    }
    room_.notify_all();
}

bool PartHasher::HashPart(size_t index, Utils::Md5& digest) {
    StdioFile file;
    int64_t position = 0;
    std::vector<char> block;
    std::unique_lock<std::mutex> lock(lock_);
    front_ = index;
    hashed_ = 0;
    const Part& part = parts_[index];
    for (;;) {
        if (stopRequested_) return false;
        if (!handed_.empty()) {
            HashHandedBlock(lock, digest);
            continue;
        }
        const int64_t readable = std::min(part.onDisk, part.length) - hashed_;
        if (readable > 0) {
            const size_t bytes = static_cast<size_t>(std::min<int64_t>(readable, kReadBytes));
            const int64_t offset = hashed_;
            block.resize(kReadBytes);
            lock.unlock();
            const bool read = ReadPart(file, part.path, position, offset, block.data(), bytes);
            if (read) {
                digest.Update(block.data(), bytes);
                block.resize(bytes);
                signature_.Take(block);
            }
            lock.lock();
            if (!read) return false;
            hashed_ += static_cast<int64_t>(bytes);
            continue;
        }
        if (hashed_ >= part.length) return true;
        if (part.ended) return false;
        arrived_.wait(lock);
    }
}

void PartHasher::HashHandedBlock(std::unique_lock<std::mutex>& lock, Utils::Md5& digest) {
    std::vector<char> block = std::move(handed_.front());
    handed_.pop_front();
    lock.unlock();
    const auto bytes = static_cast<int64_t>(block.size());
    digest.Update(block.data(), block.size());
    // The signature keeps the block and gives back one it is done with.
    signature_.Take(block);
    lock.lock();
    hashed_ += bytes;
    handedBytes_ -= bytes;
    spare_.push_back(std::move(block));
    room_.notify_all();
}
