/*
 * Win32 versions of the platform's file operations on wide paths, plus a size query that takes a
 * path in the ANSI code page.
 */
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>

#include "platform/Files.h"

namespace platform {

CFile OpenCFile(const std::wstring& path, const char* mode) {
    // fopen's modes are ASCII.
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return CFile(_wfopen(path.c_str(), wideMode.c_str()));
}

bool MoveFileOver(const std::wstring& from, const std::wstring& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool RemovePath(const std::wstring& path) {
    if (DeleteFileW(path.c_str())) return true;
    const DWORD error = GetLastError();
    // A path that is already gone counts as removed. Any other failure is retried as the removal
    // of an empty directory.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

bool SetOwnerOnlyAccess(const std::wstring& path) {
    return _wchmod(path.c_str(), _S_IREAD | _S_IWRITE) == 0;
}

int64_t RegularFileSize(const std::string& ansiPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(ansiPath.c_str(), GetFileExInfoStandard, &data)) return -1;
    // Returns -1 for a missing path, a directory or a device.
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return -1;
    // Joins the two 32-bit halves: high 1 and low 5 give 4294967301.
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) |
                                data.nFileSizeLow);
}

}  // namespace platform
