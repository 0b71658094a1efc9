#include "download/PartFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

int64_t PartFileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(path), error);
    return error ? -1 : static_cast<int64_t>(size);
}

bool FileExists(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error)) return false;
    return static_cast<bool>(StdioFile::Open(path, "rb"));
}

StdioFile StdioFile::Open(const std::string& path, const char* mode, size_t bufferBytes) {
    StdioFile opened;
    opened.file_ = std::fopen(path.c_str(), mode);
    if (opened.file_ && bufferBytes > 0) {
        opened.buffer_ = std::make_unique<char[]>(bufferBytes);
        std::setvbuf(opened.file_, opened.buffer_.get(), _IOFBF, bufferBytes);
    }
    return opened;
}

StdioFile::StdioFile(StdioFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), buffer_(std::move(other.buffer_)) {}

StdioFile& StdioFile::operator=(StdioFile&& other) noexcept {
    if (this != &other) {
        Close();
        file_ = std::exchange(other.file_, nullptr);
        buffer_ = std::move(other.buffer_);
    }
    return *this;
}

StdioFile::~StdioFile() {
    Close();
}

bool StdioFile::Close() {
    if (!file_) return true;
    const bool flushed = std::fclose(std::exchange(file_, nullptr)) == 0;
    buffer_.reset();
    return flushed;
}
