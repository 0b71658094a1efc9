#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The id of a running process whose executable file name is exeName, compared
// exactly (case-sensitive); 0 when no process has that name. Win32: a Toolhelp
// process snapshot. POSIX: the names a process goes by in /proc: the file name
// of its executable, the file name of its first argument (a program run under
// Wine sees itself as "C:\...\Quillmark.exe" there) and its command name,
// which the kernel cuts to 15 bytes and which therefore counts only when it is
// shorter than that.
uint32_t FindProcessByName(const std::wstring& exeName);

}  // namespace platform
