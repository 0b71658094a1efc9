#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/Profile.h"
#include "platform/Text.h"
#include "platform/ini/IniFile.h"

namespace platform {
namespace {

std::optional<std::string> ReadWholeFile(const std::wstring& path) {
    std::ifstream file(ToUtf8(path), std::ios::binary);
    if (!file) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

std::wstring ReadProfileString(const std::wstring& section, const std::wstring& key,
                               const std::wstring& defaultValue, const std::wstring& file,
                               size_t bufferSize) {
    return ini::ProfileString(ReadWholeFile(file), section, key, defaultValue, bufferSize);
}

int ReadProfileInt(const std::wstring& section, const std::wstring& key, int defaultValue,
                   const std::wstring& file) {
    return ini::ProfileInt(ReadWholeFile(file), section, key, defaultValue);
}

bool WriteProfileString(const std::wstring& section, const std::wstring& key,
                        const std::wstring& value, const std::wstring& file) {
    if (!CanStoreProfileEntry(section, key, value)) return false;
    // One writer at a time in this process: each write reads, changes and
    // replaces the whole file, and the temporary file's name is per process.
    static std::mutex writeLock;
    std::lock_guard<std::mutex> guard(writeLock);
    const std::string path = ToUtf8(file);
    std::optional<std::string> bytes = ReadWholeFile(file);
    const std::string updated = ini::SetValue(bytes.value_or(""), section, key, value);
    // A value stored already costs nothing: no new file, no wait for the disk.
    if (bytes && *bytes == updated) return true;

    // The new text goes to a file of its own that then replaces the old one, so
    // a crash or a full disk never leaves a half-written file behind.
    struct stat info {};
    const mode_t mode = ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0666;
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < updated.size()) {
        ssize_t n = ::write(fd, updated.data() + written, updated.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool complete = written == updated.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !complete || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool FileExists(const std::wstring& path) {
    struct stat info {};
    return ::stat(ToUtf8(path).c_str(), &info) == 0;
}

}  // namespace platform
