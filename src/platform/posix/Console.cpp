/*
 * Writes console lines to standard output as UTF-8, each followed by a line feed; opening needs no
 * setup.
 */
#include "platform/Console.h"

#include "platform/StandardStreams.h"
#include "platform/Text.h"

namespace platform {

void OpenConsoleLines() {}

void WriteConsoleLine(std::wstring_view line) {
    WriteStandardOutput(ToUtf8(line) + "\n");
}

}  // namespace platform
