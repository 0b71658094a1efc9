/*
 * Touches three quarters of the currently available physical pages, one byte per page through a
 * volatile pointer, then frees them.
 */
#include "common/Memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

void WarmFreeMemory() {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageBytes = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageBytes <= 0) return;
    // A quarter stays free for everything else the machine runs meanwhile.
    const size_t bytes = static_cast<size_t>(pages) / 4 * 3 * static_cast<size_t>(pageBytes);
    auto* memory = static_cast<volatile char*>(std::malloc(bytes));
    if (memory == nullptr) {
        std::printf("could not warm %zu MiB of memory; figures may vary more\n", bytes >> 20);
        return;
    }
    for (size_t at = 0; at < bytes; at += static_cast<size_t>(pageBytes)) memory[at] = 1;
    std::free(const_cast<char*>(memory));
}

}  // namespace bench
