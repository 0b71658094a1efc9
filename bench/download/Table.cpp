/*
 * Prints a header, then one row per contender.
 */
#include "Table.h"

#include <cstdio>

void PrintTable(const std::string& title, const std::vector<Contender>& contenders,
                size_t packageBytes) {
    // Decimal megabytes: 512 MiB is 536.9 MB, so a best of 2.0 s shows 268 MB/s.
    const double megabytes = static_cast<double>(packageBytes) / 1e6;
    std::printf("%-34s %8s %9s %9s %7s %s\n", title.c_str(), "MB/s", "vs bound", "peak MiB",
                "CPU s", "file");
    for (const auto& c : contenders) {
        std::printf("%-34s %8.0f %9.2f %9.1f %7.2f %s\n", c.name.c_str(), megabytes / c.best,
                    c.boundSeconds / c.best, static_cast<double>(c.peakKiB) / 1024.0, c.cpuAtBest,
                    c.correct ? "ok" : "WRONG");
    }
}
