/*
 * Opens a file for reading through Win32 and wraps the handle in a ReadOnlyFile, which closes it
 * when destroyed. The size is measured once, when the file is opened.
 */
#include <windows.h>

#include <algorithm>

#include "platform/FileAccess.h"

namespace platform {
namespace {

class Win32File : public ReadOnlyFile {
public:
    Win32File(HANDLE file, uint64_t size) : file_(file), size_(size) {}
    ~Win32File() override { CloseHandle(file_); }
    uint64_t Size() const override { return size_; }
    size_t Read(void* buffer, size_t size) override {
        size_t total = 0;
        auto* bytes = static_cast<char*>(buffer);
        while (total < size) {
            // ReadFile counts in a DWORD, so requests are split into chunks of at most 1 GiB: a 3
            // GiB read takes three calls.
            DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - total, 1u << 30));
            DWORD got = 0;
            // A failed call, or zero bytes at end of file, ends the loop, and the caller sees a
            // short count instead of an error.
            if (!ReadFile(file_, bytes + total, chunk, &got, nullptr) || got == 0) break;
            total += got;
        }
        return total;
    }

private:
    HANDLE file_;
    uint64_t size_;
};

}  // namespace

std::unique_ptr<ReadOnlyFile> OpenReadOnlyFile(const std::wstring& path) {
    // FILE_SHARE_READ lets others read the file, but not write to it, while this handle is open.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<Win32File>(file, static_cast<uint64_t>(size.QuadPart));
}

}  // namespace platform
