#pragma once
// The files of a 7z archive, decoded one after another in archive order, each
// only when it is asked for: a solid LZMA2 block is decoded as far as the
// file asked for, so the files at its front are ready long before its end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SkinUI {

class ArchiveDecoder {
public:
    struct File {
        std::wstring name;   // as stored, "/" separated
        uint32_t itemIndex;  // among all archive items, folders counted
    };

    // Null when the archive database cannot be read. The bytes are copied.
    static std::unique_ptr<ArchiveDecoder> Open(const uint8_t* bytes, size_t length);
    ~ArchiveDecoder();
    ArchiveDecoder(const ArchiveDecoder&) = delete;
    ArchiveDecoder& operator=(const ArchiveDecoder&) = delete;

    // The archive's files (folders left out), in archive order.
    const std::vector<File>& Files() const { return files_; }
    // The content of the next file of Files(). Null once a file cannot be
    // decoded (its block is damaged, too large or fails its checksum), and for
    // every file after it.
    std::optional<std::vector<uint8_t>> DecodeNext();

private:
    struct State;
    explicit ArchiveDecoder(std::unique_ptr<State> state);
    std::optional<std::vector<uint8_t>> Decode(uint32_t itemIndex);

    std::unique_ptr<State> state_;
    std::vector<File> files_;
    size_t next_ = 0;
    bool failed_ = false;
};

}  // namespace SkinUI
