#pragma once
// One solid block of a 7z archive packed with LZMA2 alone, decoded a piece at
// a time: the files at its front can be read before the rest is decoded.
#include <7z.h>
#include <Lzma2Dec.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace SkinUI {

class Lzma2Block {
public:
    // Null when the block is not one LZMA2 coder over one packed stream that
    // lies inside archive (the whole archive, as the database addresses it).
    // db and archive must outlive the block; alloc serves the decoder's tables.
    static std::unique_ptr<Lzma2Block> Start(const CSzArEx& db, uint32_t folder,
                                             std::span<const uint8_t> archive, ISzAllocPtr alloc);
    ~Lzma2Block();
    Lzma2Block(const Lzma2Block&) = delete;
    Lzma2Block& operator=(const Lzma2Block&) = delete;

    uint32_t Folder() const { return folder_; }
    // Decodes until the first end bytes of the block are there. Reaching the
    // block's end also checks that the packed stream ends there, with its end
    // mark, and the block's checksum when the archive has one. False when the
    // data is damaged, now or on an earlier call.
    bool DecodeTo(uint64_t end);
    // The decoded bytes; the first end bytes after DecodeTo(end) succeeded.
    const uint8_t* Data() const { return output_.data(); }

private:
    Lzma2Block() = default;
    bool Finish();

    ISzAllocPtr alloc_ = nullptr;
    const CSzArEx* db_ = nullptr;
    uint32_t folder_ = 0;
    std::span<const uint8_t> packed_;
    size_t packedUsed_ = 0;
    std::vector<uint8_t> output_;
    CLzma2Dec decoder_;
    bool damaged_ = false;
};

}  // namespace SkinUI
