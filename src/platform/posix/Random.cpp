/*
 * Makes a random GUID from 16 bytes of getrandom, retrying after interruptions and short reads.
 */
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "platform/Random.h"

namespace platform {

bool NewGuid(Guid& guid) {
    unsigned char bytes[16];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        filled += static_cast<size_t>(n);
    }
    std::memcpy(&guid.data1, bytes, 4);
    std::memcpy(&guid.data2, bytes + 4, 2);
    std::memcpy(&guid.data3, bytes + 6, 2);
    std::memcpy(guid.data4, bytes + 8, 8);
    // Sets the version nibble to 4 and the top two bits of data4[0] to 10, the standard markers of
    // a randomly made GUID.
    guid.data3 = static_cast<uint16_t>((guid.data3 & 0x0FFF) | 0x4000);
    guid.data4[0] = static_cast<uint8_t>((guid.data4[0] & 0x3F) | 0x80);
    return true;
}

}  // namespace platform
