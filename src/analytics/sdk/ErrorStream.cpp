/*
 * Writes text to standard error and flushes it at once, so the messages appear even if the process
 * stops soon after.
 */
#include "analytics/sdk/ErrorStream.h"

#include <cstdio>

namespace telemetry {

void WriteError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void WriteErrorLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    WriteError("\n");
}

}  // namespace telemetry
