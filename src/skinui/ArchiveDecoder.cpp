/*
 * Reads a 7z archive from memory and hands out its files in archive order, one per DecodeNext.
 * Open copies the bytes, builds a look-in stream over the copy and reads the archive database; the
 * constructor then lists every item that is not a directory. Each file is cut out of its folder's
 * unpacked data. When Lzma2Block::Start gives a block, that block is decoded only as far as the
 * file's end. Otherwise SzArEx_Extract unpacks the data into the library's block cache. After the
 * last file, or after the first failure, all of that state is freed and DecodeNext answers nothing
 * from then on.
 */
#include "skinui/ArchiveDecoder.h"

#include <7z.h>
#include <7zAlloc.h>
#include <7zCrc.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "skinui/Lzma2Block.h"

namespace SkinUI {
namespace {

// A solid block larger than this is refused rather than allocated: the sizes
// come from the archive header, and a damaged header must not make us try to
// allocate gigabytes. The shipped archive unpacks to well under 1 MiB.
constexpr uint64_t kMaxBlockSize = 256ull << 20;
// The FileToFolder value for a file that has no packed data.
constexpr UInt32 kNoFolder = static_cast<UInt32>(-1);

const ISzAlloc kAlloc = {SzAlloc, SzFree};
const ISzAlloc kAllocTemp = {SzAllocTemp, SzFreeTemp};

// The decoder's look-ahead stream over bytes already in memory.
struct MemoryStream {
    // Must stay the first member, because Self casts the interface pointer back to the whole
    // struct.
    ILookInStream vt;
    const uint8_t* data;
    size_t size;
    size_t pos;
};

MemoryStream* Self(ILookInStreamPtr p) {
    return const_cast<MemoryStream*>(reinterpret_cast<const MemoryStream*>(p));
}

// Gives out the rest of the buffer, at most the size asked for, without moving the position; at
// the end the size becomes 0.
SRes Look(ILookInStreamPtr p, const void** buf, size_t* size) {
    MemoryStream* s = Self(p);
    *size = std::min(*size, s->size - s->pos);
    *buf = s->data + s->pos;
    return SZ_OK;
}

SRes Skip(ILookInStreamPtr p, size_t offset) {
    MemoryStream* s = Self(p);
    // Clamped, so skipping past the end stops at the end.
    s->pos += std::min(offset, s->size - s->pos);
    return SZ_OK;
}

SRes Read(ILookInStreamPtr p, void* buf, size_t* size) {
    MemoryStream* s = Self(p);
    *size = std::min(*size, s->size - s->pos);
    if (*size) std::memcpy(buf, s->data + s->pos, *size);
    s->pos += *size;
    return SZ_OK;
}

SRes Seek(ILookInStreamPtr p, Int64* pos, ESzSeek origin) {
    MemoryStream* s = Self(p);
    Int64 base = origin == SZ_SEEK_SET ? 0 : origin == SZ_SEEK_CUR ? Int64(s->pos) : Int64(s->size);
    Int64 target = base + *pos;
    // Unlike the other calls, a seek outside 0 to size fails instead of clamping; SZ_SEEK_END with
    // -4 on 100 bytes lands at 96.
    if (target < 0 || target > Int64(s->size)) return SZ_ERROR_READ;
    s->pos = static_cast<size_t>(target);
    *pos = target;
    return SZ_OK;
}

std::wstring FileName(const CSzArEx& db, uint32_t index) {
    size_t length = SzArEx_GetFileNameUtf16(&db, index, nullptr);
    std::vector<UInt16> utf16(length + 1, 0);
    SzArEx_GetFileNameUtf16(&db, index, utf16.data());
    std::wstring name;
    for (size_t i = 0; i < length && utf16[i] != 0; ++i) {
        char32_t c = utf16[i];
        if constexpr (sizeof(wchar_t) == 4) {
            // A high surrogate followed by a low one becomes one code point: D83D then DE00 gives
            // 1F600. With 2-byte wchar_t the units are copied as they are.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && utf16[i + 1] >= 0xDC00 &&
                utf16[i + 1] < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
            }
        }
        name.push_back(static_cast<wchar_t>(c));
    }
    return name;
}

}  // namespace

// The archive's own copy of the bytes, its database, and the block being
// decoded: streamed when it is plain LZMA2, otherwise decoded whole into the
// decoder library's block cache.
struct ArchiveDecoder::State {
    std::vector<uint8_t> bytes;
    MemoryStream stream{{Look, Skip, Read, Seek}, nullptr, 0, 0};
    CSzArEx db;
    std::unique_ptr<Lzma2Block> block;
    UInt32 cachedBlock = 0xFFFFFFFF;
    Byte* cache = nullptr;
    size_t cacheSize = 0;

    State() { SzArEx_Init(&db); }
    ~State() {
        // The block goes first, before the database and the bytes it was started from.
        block.reset();
        // SzArEx_Extract allocates the cache with kAlloc, so it is freed with kAlloc.
        if (cache) ISzAlloc_Free(&kAlloc, cache);
        SzArEx_Free(&db, &kAlloc);
    }
};

ArchiveDecoder::ArchiveDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {
    const CSzArEx& db = state_->db;
    for (uint32_t i = 0; i < db.NumFiles; ++i) {
        // Each file keeps its item index, because the database tables are indexed by item.
        if (!SzArEx_IsDir(&db, i)) files_.push_back({FileName(db, i), i});
    }
}

ArchiveDecoder::~ArchiveDecoder() = default;

std::unique_ptr<ArchiveDecoder> ArchiveDecoder::Open(const uint8_t* bytes, size_t length) {
    static std::once_flag crcTable;
    // The CRC table must exist before any CRC check, SzArEx_Open's included; call_once builds it a
    // single time even when several threads open archives.
    std::call_once(crcTable, CrcGenerateTable);
    if (!bytes) return nullptr;
    auto state = std::make_unique<State>();
    state->bytes.assign(bytes, bytes + length);
    // Set only after the copy, so the stream reads the bytes that State owns.
    state->stream.data = state->bytes.data();
    state->stream.size = state->bytes.size();
    if (SzArEx_Open(&state->db, &state->stream.vt, &kAlloc, &kAllocTemp) != SZ_OK) return nullptr;
    return std::unique_ptr<ArchiveDecoder>(new ArchiveDecoder(std::move(state)));
}

std::optional<std::vector<uint8_t>> ArchiveDecoder::DecodeNext() {
    // This check also keeps state_ from being used after it has been freed.
    if (failed_ || next_ >= files_.size()) return std::nullopt;
    auto content = Decode(files_[next_].itemIndex);
    if (!content) failed_ = true;
    ++next_;
    // Nothing more will be read: the copy, the database and the blocks go.
    if (failed_ || next_ == files_.size()) state_.reset();
    return content;
}

std::optional<std::vector<uint8_t>> ArchiveDecoder::Decode(uint32_t itemIndex) {
    State& s = *state_;
    const UInt32 folder = s.db.FileToFolder[itemIndex];
    // A file without data belongs to no block.
    if (folder == kNoFolder) return std::vector<uint8_t>{};
    // The limit applies to the folder's whole unpacked size, not to the file, and it is checked
    // before either path.
    if (SzAr_GetFolderUnpackSize(&s.db.db, folder) > kMaxBlockSize) return std::nullopt;
    // Consecutive files of one folder reuse the block, so the block is decoded once from its front
    // rather than once for each file.
    if (!s.block || s.block->Folder() != folder)
        s.block = Lzma2Block::Start(s.db, folder, s.bytes, &kAlloc);
    if (s.block) {
        // UnpackPositions run across the whole archive, so the position of the folder's first file
        // is subtracted to get an offset inside the block. Example: first file at 1000, this file
        // at 1300 with size 200, gives bytes 300 to 500.
        const UInt64 begin = s.db.UnpackPositions[itemIndex] -
                             s.db.UnpackPositions[s.db.FolderToFile[folder]];
        const UInt64 end = begin + SzArEx_GetFileSize(&s.db, itemIndex);
        if (!s.block->DecodeTo(end)) return std::nullopt;
        std::vector<uint8_t> content(s.block->Data() + begin, s.block->Data() + end);
        // Checked only when the archive records a CRC for this file.
        if (SzBitWithVals_Check(&s.db.CRCs, itemIndex) &&
            CrcCalc(content.data(), content.size()) != s.db.CRCs.Vals[itemIndex]) {
            return std::nullopt;
        }
        return content;
    }
    size_t offset = 0;
    size_t processed = 0;
    // The fallback when no block was started: the library unpacks the whole folder into the cache,
    // keeps it in cachedBlock for later files of the same folder, and reports where this file lies
    // in it.
    if (SzArEx_Extract(&s.db, &s.stream.vt, itemIndex, &s.cachedBlock, &s.cache, &s.cacheSize,
                       &offset, &processed, &kAlloc, &kAllocTemp) != SZ_OK) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(s.cache + offset, s.cache + offset + processed);
}

}  // namespace SkinUI
