#include "download/PartHasher.h"

#include <chrono>
#include <thread>

#include "download/PartFile.h"

namespace {

constexpr size_t kBlockBytes = 1 << 20;
// How long the hash waits when it has caught up with a part still arriving.
constexpr auto kCatchUpPause = std::chrono::milliseconds(2);

bool HashPart(const ArrivingPart& part, const std::atomic<bool>& cancelled, Utils::Md5& digest) {
    StdioFile file = StdioFile::Open(part.path, "rb");
    if (!file) return false;
    std::vector<char> block(kBlockBytes);
    int64_t hashed = 0;
    bool readFailed = false;
    while (hashed < part.length && !cancelled && !readFailed) {
        // Taken before reading: bytes read after the part ended are all it will have.
        const bool ended = *part.ended;
        const int64_t left = part.length - hashed;
        const size_t want =
            left < static_cast<int64_t>(block.size()) ? static_cast<size_t>(left) : block.size();
        const size_t n = std::fread(block.data(), 1, want, file.get());
        digest.Update(block.data(), n);
        hashed += static_cast<int64_t>(n);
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

}  // namespace

bool HashPartsInOrder(const std::vector<ArrivingPart>& parts, const std::atomic<bool>& cancelled,
                      Utils::Md5& digest) {
    for (const ArrivingPart& part : parts) {
        if (!HashPart(part, cancelled, digest)) return false;
    }
    return true;
}
