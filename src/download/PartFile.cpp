/*
 * Owns one C file and its optional buffer through moves, and answers size and existence questions
 * through the platform file calls.
 */
#include "download/PartFile.h"

#include <utility>

#include "platform/Files.h"

int64_t PartFileSize(const std::string& path) {
    return platform::RegularFileSize(path);
}

bool FileExists(const std::string& path) {
    // The size check turns away what cannot be sized, such as a folder; the opened file closes as
    // the temporary dies.
    return platform::RegularFileSize(path) >= 0 && StdioFile::Open(path, "rb");
}

StdioFile StdioFile::Open(const std::string& path, const char* mode, size_t bufferBytes) {
    StdioFile opened;
    opened.file_ = std::fopen(path.c_str(), mode);
    if (opened.file_ && bufferBytes > 0) {
        opened.buffer_ = std::make_unique<char[]>(bufferBytes);
        // setvbuf has to come before any I/O on the stream.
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
    // Exchanging first leaves file_ null, so a second Close returns true.
    const bool flushed = std::fclose(std::exchange(file_, nullptr)) == 0;
    // The buffer is freed only after fclose, since the stream used it until then.
    buffer_.reset();
    return flushed;
}
