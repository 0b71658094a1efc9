#pragma once
// Files the libcurl downloaders write through C I/O, by narrow (ANSI code
// page) names.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// libcurl's receive buffer, and the C I/O buffer of every part file: large
// writes keep a fast transfer from waiting on the disk in small steps.
constexpr long kCurlBufferBytes = 256 << 10;
constexpr size_t kFileBufferBytes = 1 << 20;

// The size of the file, or -1 when it cannot be read (no such file, a folder).
int64_t PartFileSize(const std::string& path);
// A regular file that can be opened for reading.
bool FileExists(const std::string& path);

// An open C file, closed on every path. Close says whether what was buffered
// reached the file; the destructor closes without asking.
class StdioFile {
public:
    StdioFile() = default;
    // Empty when the file cannot be opened. A buffer of bufferBytes, when
    // given, lives as long as the file stays open.
    static StdioFile Open(const std::string& path, const char* mode, size_t bufferBytes = 0);

    StdioFile(StdioFile&& other) noexcept;
    StdioFile& operator=(StdioFile&& other) noexcept;
    ~StdioFile();

    FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // False when buffered bytes could not be written; true when nothing was open.
    bool Close();

private:
    FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
};
