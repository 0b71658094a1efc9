#include "download/PartHasher.h"

#include <chrono>
#include <thread>

#include "download/PartFile.h"

namespace {

constexpr size_t kBlockBytes = 1 << 20;
// How long the hash waits when it has caught up with a part still arriving.
constexpr auto kCatchUpPause = std::chrono::milliseconds(2);
// How long a later part's transfer gives way at most, per block it writes.
constexpr auto kGiveWayLimit = std::chrono::milliseconds(200);
constexpr auto kGiveWayStep = std::chrono::milliseconds(1);

}  // namespace

bool PartHasher::HashInOrder(const std::vector<Part>& parts, Utils::Md5& digest) {
    for (size_t i = 0; i < parts.size(); ++i) {
        current_ = static_cast<int>(i);
        behind_ = false;
        if (!HashPart(parts[i], digest)) {
            behind_ = false;
            // No later part waits for a hash that has given up.
            current_ = static_cast<int>(parts.size());
            return false;
        }
    }
    behind_ = false;
    return true;
}

bool PartHasher::HashPart(const Part& part, Utils::Md5& digest) {
    StdioFile file = StdioFile::Open(part.path, "rb");
    if (!file) return false;
    std::vector<char> block(kBlockBytes);
    int64_t hashed = 0;
    bool readFailed = false;
    while (hashed < part.length && !cancelled_ && !readFailed) {
        // Taken before reading: bytes read after the part ended are all it will have.
        const bool ended = *part.ended;
        const int64_t left = part.length - hashed;
        const size_t want =
            left < static_cast<int64_t>(block.size()) ? static_cast<size_t>(left) : block.size();
        const size_t n = std::fread(block.data(), 1, want, file.get());
        digest.Update(block.data(), n);
        hashed += static_cast<int64_t>(n);
        behind_ = n == want;
        if (n == want) continue;
        readFailed = std::ferror(file.get()) != 0;
        if (ended) break;
        std::clearerr(file.get());
        std::this_thread::sleep_for(kCatchUpPause);
    }
    // A part file longer than its part (left by an earlier run) would add its
    // extra bytes to the target unhashed.
    return hashed == part.length && std::fgetc(file.get()) == EOF;
}

void PartHasher::GiveWay(int index) const {
    const auto until = std::chrono::steady_clock::now() + kGiveWayLimit;
    while (index > current_ && behind_ && !cancelled_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kGiveWayStep);
    }
}
