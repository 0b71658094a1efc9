#pragma once
// The MD5 of a multi-part download, computed on a thread of its own while the
// parts still arrive, in file order. A block that its writer puts in the file
// while the hash waits for just those bytes is handed over and hashed in
// memory; what a part file held before the run, and what arrived while the
// hash was still busy with an earlier part or behind, is read back from the
// file. The package's signature follows the same bytes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/PackageSignature.h"
#include "utils/Md5.h"

class PartHasher {
public:
    struct Part {
        std::string path;    // the part file, in the narrow code page
        int64_t length = 0;  // bytes of the part in all
        int64_t onDisk = 0;  // bytes in the file when the run begins
        bool ended = false;  // no bytes will arrive in this run
    };

    // Starts hashing at once; signature is told of the same bytes, and is
    // complete when Result gives a hash.
    PartHasher(std::vector<Part> parts, platform::PackageSignature& signature);
    PartHasher(const PartHasher&) = delete;
    PartHasher& operator=(const PartHasher&) = delete;
    // Stops the hash and waits for its thread.
    ~PartHasher();

    // The writer of part `index` has appended the bytes of block to its file.
    // When the hash waits for just these bytes it keeps the block and leaves
    // an empty one in its place; with enough blocks waiting already, the
    // writer first waits for the hash to take one. The writer of a later part
    // than the one being hashed gives way for a moment while the hash is behind.
    void Written(size_t index, std::vector<char>& block);
    // Part `index` gets no more bytes in this run.
    void Ended(size_t index);
    // Gives the hash up; its result will be empty.
    void Stop();
    // Waits for the hash: the lower-case hexadecimal MD5 of all parts, or empty
    // when a part ended short, a file could not be read or Stop was called.
    // Once it returns, no part file is open here any more.
    std::string Result();

private:
    void Run();
    // Adds part `index` to digest; false when it cannot be hashed completely.
    bool HashPart(size_t index, Utils::Md5& digest);
    // Hashes the oldest block handed over; called with the lock held.
    void HashHandedBlock(std::unique_lock<std::mutex>& lock, Utils::Md5& digest);

    std::vector<Part> parts_;  // onDisk and ended change under lock_
    std::mutex lock_;
    std::condition_variable arrived_;  // bytes, an end or Stop for the hash
    std::condition_variable room_;     // a block taken, or the hash is over
    size_t front_ = 0;                 // the part being hashed
    int64_t hashed_ = 0;               // bytes of the front part hashed so far
    std::deque<std::vector<char>> handed_;  // the front part's bytes after hashed_
    int64_t handedBytes_ = 0;
    std::vector<std::vector<char>> spare_;  // hashed blocks, for writers to fill again
    bool stopRequested_ = false;
    bool over_ = false;  // the hash takes no more bytes
    std::string result_;
    platform::PackageSignature& signature_;
    std::thread thread_;
};
