/*
 * Narrows where the process loads libraries from and hooks unhandled exceptions.
 * HardenLibrarySearch limits the default library search to the system directory when
 * SetDefaultDllDirectories exists, takes the current directory out of the search, then loads the
 * system copies of a fixed list of libraries by full path. InstallCrashFilter stores a reporter
 * that CrashFilter calls before passing the exception on.
 */
#include <windows.h>

#include <string>

#include "platform/ProcessSafety.h"

namespace platform {
namespace {

// Each name is appended to the system directory, hence the leading backslash.
constexpr const wchar_t* kPreloaded[] = {
    L"\\version.dll", L"\\ws2_32.dll", L"\\sxs.dll",       L"\\dwmapi.dll",
    L"\\msimg32.dll", L"\\d3d8.dll",   L"\\ieframe.dll",   L"\\ws2help.dll",
    L"\\WindowsCodecs.dll",
};

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
// Found once and kept for the life of the process.
SetDefaultDllDirectoriesFn setDefaultDllDirectories = nullptr;

CrashReporter crashReporter = nullptr;

LONG WINAPI CrashFilter(EXCEPTION_POINTERS*) {
    if (crashReporter) crashReporter();
    // Continuing the search lets the system's default handling run after the report.
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void HardenLibrarySearch() {
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    // Looked up by name because not every system exports it; when it is missing, the pointer stays
    // null and the call is skipped.
    if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
        setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFn>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    }
    if (setDefaultDllDirectories) setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // An empty string takes the current directory out of the library search order.
    SetDllDirectoryW(L"");
    // Zero means failure, and MAX_PATH or more means the buffer was too small; either way no full
    // path can be built.
    if (length == 0 || length >= MAX_PATH) return;
    for (const wchar_t* name : kPreloaded) {
        // Never freed: the system copy answers every later load by this name.
        LoadLibraryW((std::wstring(system, length) + name).c_str());
    }
}

void InstallCrashFilter(CrashReporter reporter) {
    crashReporter = reporter;
    SetUnhandledExceptionFilter(&CrashFilter);
}

}  // namespace platform
