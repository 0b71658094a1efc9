/*
 * Opens a file read-only as a ReadOnlyFile, accepting only regular files. Its size is taken once
 * from fstat when it is opened.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/FileAccess.h"
#include "platform/Text.h"

namespace platform {
namespace {

class PosixFile : public ReadOnlyFile {
public:
    // Takes ownership of the open FILE, which the destructor closes.
    PosixFile(FILE* file, uint64_t size) : file_(file), size_(size) {}
    ~PosixFile() override { std::fclose(file_); }
    uint64_t Size() const override { return size_; }
    // This can return fewer bytes than asked at end of file or on a read error.
    size_t Read(void* buffer, size_t size) override { return std::fread(buffer, 1, size, file_); }

private:
    FILE* file_;
    uint64_t size_;
};

}  // namespace

std::unique_ptr<ReadOnlyFile> OpenReadOnlyFile(const std::wstring& path) {
    // Skins name their files with "\" as on Win32; here that is "/".
    std::string native = ::platform::ToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    FILE* file = std::fopen(native.c_str(), "rb");
    if (!file) return nullptr;
    struct stat info {};
    // Directories and other non-regular files are refused; the stream is closed before null is
    // returned.
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return std::make_unique<PosixFile>(file, static_cast<uint64_t>(info.st_size));
}

}  // namespace platform
