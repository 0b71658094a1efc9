#pragma once
#include <string>

namespace platform {

// Opens a web address with the user's browser, or starts a program, as the
// shell's "open" verb does (Win32: ShellExecuteW). show is an SW_ command for
// the new window; workingFolder may be empty (the program's default). Returns
// at once, without waiting for what it started. POSIX: an address (a text with
// "://") goes to xdg-open, a program is started directly. False when nothing
// could be started.
bool ShellOpen(const std::wstring& target, const std::wstring& workingFolder, int show);

}  // namespace platform
