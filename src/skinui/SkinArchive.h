#pragma once
// The 7z skin archive, held in memory. Opening reads the list of files; their
// content is decoded in archive order as far as the lookups reach (a window
// usually needs the files at the front), each file once, and kept: later
// reads are a lookup and a copy. The archive keeps its own copy of the bytes
// until everything is decoded, so it keeps no reference to where it came from.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SkinUI {

class ArchiveDecoder;

class CSkinArchive {
public:
    struct Entry {
        std::wstring name;   // as stored, "/" separated
        uint32_t itemIndex;  // among all archive items, folders counted
        std::vector<uint8_t> content;
    };
    struct Found {
        uint32_t index;  // the entry's item index, for Extract
        uint64_t size;
    };

    // Null when the archive database cannot be read. A damaged file stops the
    // decoding: the archive then holds the entries before it.
    static std::unique_ptr<CSkinArchive> OpenMemory(const uint8_t* bytes, size_t length);
    static std::unique_ptr<CSkinArchive> OpenFile(const std::wstring& path);
    ~CSkinArchive();

    // "\" and "/" are the same; letter case is ignored; the whole name must match.
    std::optional<Found> Find(std::wstring_view name) const;
    // The file's place in archive order, found as Find finds it; nothing is decoded.
    std::optional<size_t> Position(std::wstring_view name) const;
    // Every file's name, in archive order; nothing is decoded.
    std::vector<std::wstring> FileNames() const;
    // Copies the entry's content to destination (Found::size bytes); false for
    // an item index no entry has.
    bool Extract(uint32_t index, void* destination) const;

    // The file's content; empty when it is missing, empty, larger than maxSize
    // or cannot be decoded.
    std::vector<uint8_t> Read(std::wstring_view name, uint64_t maxSize) const;

    // Every entry, the whole archive decoded.
    const std::vector<Entry>& Entries() const;

private:
    explicit CSkinArchive(std::unique_ptr<ArchiveDecoder> decoder);
    // Decodes the files before position in the archive and the one at it;
    // false when that file is not there because decoding stopped before it.
    bool DecodeThrough(size_t position) const;

    struct Name {
        std::wstring name;
        uint32_t itemIndex;
    };
    std::vector<Name> names_;  // every file, decoded or not, in archive order
    mutable std::mutex mutex_;
    mutable std::vector<Entry> entries_;  // the first files of names_, decoded
    mutable std::unique_ptr<ArchiveDecoder> decoder_;  // null once decoding has ended
};

}  // namespace SkinUI
