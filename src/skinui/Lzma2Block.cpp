/*
 * Decodes one LZMA2-packed 7z folder into a buffer the size of its unpacked data. Start checks the
 * folder's shape and packed range, then sets the buffer as the decoder's dictionary. DecodeTo
 * advances to a requested offset and remembers any damage for later calls. Finish runs once the
 * end is reached and checks the end mark, the packed length and the CRC.
 */
#include "skinui/Lzma2Block.h"

#include <7zCrc.h>

namespace SkinUI {
namespace {

// This is the 7z method id that the folder's single coder must carry.
constexpr UInt32 kLzma2Method = 0x21;

}  // namespace

std::unique_ptr<Lzma2Block> Lzma2Block::Start(const CSzArEx& db, uint32_t folder,
                                               std::span<const uint8_t> archive,
                                               ISzAllocPtr alloc) {
    const CSzAr& ar = db.db;
    const Byte* coders = ar.CodersData + ar.FoCodersOffsets[folder];
    CSzData rest{coders, ar.FoCodersOffsets[folder + 1] - ar.FoCodersOffsets[folder]};
    CSzFolder shape;
    // A rest.Size of 0 means the coder data held exactly this one folder item.
    if (SzGetNextFolderItem(&shape, &rest) != SZ_OK || rest.Size != 0 || shape.NumCoders != 1 ||
        shape.NumPackStreams != 1 || shape.Coders[0].MethodID != kLzma2Method ||
        shape.Coders[0].PropsSize != 1) {
        return nullptr;
    }
    const UInt64* pack = ar.PackPositions + ar.FoStartPackStreamIndex[folder];
    const UInt64 start = db.dataPos + pack[0];
    const UInt64 packedSize = pack[1] - pack[0];
    // The check is written as a subtraction so that a large start or size cannot overflow it.
    if (start > archive.size() || packedSize > archive.size() - start) return nullptr;

    auto block = std::unique_ptr<Lzma2Block>(new Lzma2Block);
    Lzma2Dec_CONSTRUCT(&block->decoder_);
    // The coder's single property byte sets up the LZMA2 dictionary.
    if (Lzma2Dec_AllocateProbs(&block->decoder_, coders[shape.Coders[0].PropsOffset], alloc) !=
        SZ_OK) {
        return nullptr;
    }
    block->alloc_ = alloc;
    block->db_ = &db;
    block->folder_ = folder;
    block->packed_ = archive.subspan(static_cast<size_t>(start), static_cast<size_t>(packedSize));
    block->output_.resize(static_cast<size_t>(SzAr_GetFolderUnpackSize(&ar, folder)));
    // The output buffer is the dictionary, so decoded bytes stay at their offsets in the block and
    // Data can hand them out.
    block->decoder_.decoder.dic = block->output_.data();
    block->decoder_.decoder.dicBufSize = block->output_.size();
    Lzma2Dec_Init(&block->decoder_);
    return block;
}

Lzma2Block::~Lzma2Block() {
    if (alloc_) Lzma2Dec_FreeProbs(&decoder_, alloc_);
}

bool Lzma2Block::DecodeTo(uint64_t end) {
    // Asking for bytes past the block's end counts as damage.
    if (end > output_.size()) damaged_ = true;
    while (!damaged_ && decoder_.decoder.dicPos < end) {
        const SizeT before = decoder_.decoder.dicPos;
        SizeT used = packed_.size() - packedUsed_;
        ELzmaStatus status;
        const SRes result =
            Lzma2Dec_DecodeToDic(&decoder_, static_cast<SizeT>(end), packed_.data() + packedUsed_,
                                 &used, LZMA_FINISH_ANY, &status);
        packedUsed_ += used;
        // An error, or a stream that ends (or runs out) before the bytes asked for.
        if (result != SZ_OK || (used == 0 && decoder_.decoder.dicPos == before)) damaged_ = true;
    }
    // Only the call that reaches the block's end verifies the block.
    if (!damaged_ && end == output_.size() && !Finish()) damaged_ = true;
    return !damaged_;
}

// The whole block is there: the stream must end with its mark exactly where
// the packed data ends, and the content must match the block's checksum.
bool Lzma2Block::Finish() {
    SizeT used = packed_.size() - packedUsed_;
    ELzmaStatus status;
    if (Lzma2Dec_DecodeToDic(&decoder_, output_.size(), packed_.data() + packedUsed_, &used,
                             LZMA_FINISH_END, &status) != SZ_OK) {
        return false;
    }
    packedUsed_ += used;
    if (status != LZMA_STATUS_FINISHED_WITH_MARK || packedUsed_ != packed_.size()) return false;
    // Without a stored CRC for the folder, the end-mark and length checks alone decide.
    return !SzBitWithVals_Check(&db_->db.FolderCRCs, folder_) ||
           CrcCalc(output_.data(), output_.size()) == db_->db.FolderCRCs.Vals[folder_];
}

}  // namespace SkinUI
