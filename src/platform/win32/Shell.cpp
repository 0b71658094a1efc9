#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "platform/Shell.h"

namespace platform {

bool ShellOpen(const std::wstring& target, const std::wstring& workingFolder, int show) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr,
                      workingFolder.empty() ? nullptr : workingFolder.c_str(), show);
    // Values above 32 mean success; the rest are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace platform
