#pragma once
// The MD5 of a multi-part download, computed while its parts still arrive:
// the part files are read in file order, each as far as it has been written,
// so that once the last byte is in only the merge is left to do. An MD5 can
// only take the parts in order, so while the hash has bytes of its current
// part waiting, the transfers of later parts give way to it: on a machine
// where the processor is the limit they would otherwise take the time the
// hash needs, and leave all their bytes to be hashed after the transfer.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "utils/Md5.h"

class PartHasher {
public:
    struct Part {
        std::string path;
        int64_t length = 0;                    // bytes the part has in all
        const std::atomic<bool>* ended = nullptr;  // no more bytes will arrive
    };

    // Hashing stops soon after cancelled is set.
    explicit PartHasher(const std::atomic<bool>& cancelled) : cancelled_(cancelled) {}

    // Adds the parts to digest in order; false when a part ended short, held
    // more than its length or could not be read, or the hash was cancelled.
    bool HashInOrder(const std::vector<Part>& parts, Utils::Md5& digest);

    // Called by the transfer of part index before it writes: waits a short
    // while (never long enough for a stall check to notice) when the hash is
    // behind on an earlier part.
    void GiveWay(int index) const;

private:
    bool HashPart(const Part& part, Utils::Md5& digest);

    const std::atomic<bool>& cancelled_;
    std::atomic<int> current_{0};
    std::atomic<bool> behind_{false};
};
