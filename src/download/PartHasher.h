#pragma once
// The MD5 of a multi-part download, computed while its parts still arrive:
// the part files are read in file order, each as far as it has been written,
// so that once the last byte is in only the merge is left to do.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "utils/Md5.h"

struct ArrivingPart {
    std::string path;
    int64_t length = 0;                        // bytes the part has in all
    const std::atomic<bool>* ended = nullptr;  // no more bytes will arrive
};

// Adds the parts to digest in order; false when a part ended short, held more
// than its length or could not be read, or cancelled was set.
bool HashPartsInOrder(const std::vector<ArrivingPart>& parts, const std::atomic<bool>& cancelled,
                      Utils::Md5& digest);
