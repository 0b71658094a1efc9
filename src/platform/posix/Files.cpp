/*
 * Runs file operations on wide paths, each converting the path to UTF-8 and calling the C or POSIX
 * function directly.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/Files.h"
#include "platform/Text.h"

namespace platform {

CFile OpenCFile(const std::wstring& path, const char* mode) {
    return CFile(std::fopen(ToUtf8(path).c_str(), mode));
}

bool MoveFileOver(const std::wstring& from, const std::wstring& to) {
    return std::rename(ToUtf8(from).c_str(), ToUtf8(to).c_str()) == 0;
}

bool RemovePath(const std::wstring& path) {
    // A path that is already absent counts as removed.
    return std::remove(ToUtf8(path).c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

bool SetOwnerOnlyAccess(const std::wstring& path) {
    // The mode grants read, write and execute to the owner and nothing to group or others.
    return ::chmod(ToUtf8(path).c_str(), S_IRWXU) == 0;
}

int64_t RegularFileSize(const std::string& ansiPath) {
    struct stat info {};
    // The path is used as bytes, with no conversion. The result is -1 when the path is missing or
    // is not a regular file.
    if (::stat(ansiPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

}  // namespace platform
