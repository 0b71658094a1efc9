#pragma once
// Files by path: opened through the C library, renamed, removed, their access
// rights and sizes. Paths are wide unless said otherwise.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// Closed when it goes; call std::fclose(file.release()) to learn whether the
// buffered bytes reached the file.
using CFile = std::unique_ptr<std::FILE, CFileCloser>;

// Opens the file with an fopen mode ("r", "wb", "ab", ...). A text mode turns
// line ends into the system's own as the C library does (CR LF on Win32).
// Win32: _wfopen; POSIX: fopen of the path in UTF-8. Null when it cannot be
// opened.
CFile OpenCFile(const std::wstring& path, const char* mode);

// Renames a file to `to`, replacing a file of that name in one step, so that
// a reader finds either the old or the new one. False when it cannot (the
// file keeps its old name).
bool MoveFileOver(const std::wstring& from, const std::wstring& to);

// Removes a file or an empty folder. True when nothing is left at the path,
// also when nothing was there; false when it stays.
bool RemovePath(const std::wstring& path);

// Lets the owner alone read, write and run the file: POSIX mode 0700. Win32
// keeps no such rights per file; there the read-only attribute is cleared.
// False when the file is missing or cannot be changed.
bool SetOwnerOnlyAccess(const std::wstring& path);

// The size of a regular file named in the narrow ANSI code page, as the C
// library takes names; -1 when it is missing or no regular file (a folder).
int64_t RegularFileSize(const std::string& ansiPath);

}  // namespace platform
