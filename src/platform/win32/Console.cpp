/*
 * Writes lines to whatever the standard output is. OpenConsoleLines chooses the target once, and
 * after that WriteConsoleLine sends UTF-8 bytes to a file or pipe, UTF-16 to a console, or nothing
 * at all. Until OpenConsoleLines has run, lines go nowhere.
 */
#include <windows.h>

#include <string>

#include "platform/Console.h"
#include "platform/StandardStreams.h"
#include "platform/Text.h"

namespace platform {
namespace {

enum class LineTarget { kNowhere, kBytes, kConsole };

LineTarget target = LineTarget::kNowhere;
HANDLE console = INVALID_HANDLE_VALUE;

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

void OpenConsoleLines() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(out);
        // Redirected output takes bytes: each line is written as UTF-8 ending in CRLF.
        if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
            target = LineTarget::kBytes;
            return;
        }
        if (type == FILE_TYPE_CHAR && IsConsole(out)) {
            console = out;
            target = LineTarget::kConsole;
            return;
        }
    }
    // With no usable output handle, the process borrows its parent's console if there is one and
    // writes through CONOUT$. If that fails, the target stays kNowhere and lines are dropped.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) target = LineTarget::kConsole;
}

void WriteConsoleLine(std::wstring_view line) {
    if (target == LineTarget::kBytes) {
        WriteStandardOutput(ToUtf8(line) + "\r\n");
    } else if (target == LineTarget::kConsole) {
        // The console takes the text as it is, whatever its code page.
        const std::wstring text = std::wstring(line) + L"\r\n";
        DWORD written = 0;
        WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

}  // namespace platform
