#include <windows.h>
// After windows.h, which it builds on.
#include <tlhelp32.h>

#include "platform/ProcessLookup.h"

namespace platform {

uint32_t FindProcessByName(const std::wstring& exeName) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    uint32_t found = 0;
    // The first entry is the system's idle process, which no program is.
    if (Process32FirstW(snapshot, &entry)) {
        while (found == 0 && Process32NextW(snapshot, &entry)) {
            if (lstrcmpW(entry.szExeFile, exeName.c_str()) == 0) found = entry.th32ProcessID;
        }
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace platform
