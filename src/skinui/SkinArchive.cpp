/*
 * Serves lookups in a 7z skin archive whose files are decoded on demand. The constructor records
 * every file's name and item index from the decoder. Find and Extract locate a file by name or by
 * item index and call DecodeThrough, which pulls files from the decoder in archive order into
 * entries_ until the wanted one is there. The mutex guards entries_ and decoder_, since both
 * change inside const methods.
 */
#include "skinui/SkinArchive.h"

#include <algorithm>
#include <cstring>

#include "platform/FileAccess.h"
#include "skinui/ArchiveDecoder.h"
#include "skinui/ValueSyntax.h"

namespace SkinUI {
namespace {

std::wstring WithSlashes(std::wstring_view name) {
    std::wstring copy(name);
    // Backslashes become slashes so that either separator matches the "/"-separated names stored
    // in names_.
    std::replace(copy.begin(), copy.end(), L'\\', L'/');
    return copy;
}

}  // namespace

CSkinArchive::CSkinArchive(std::unique_ptr<ArchiveDecoder> decoder) : decoder_(std::move(decoder)) {
    for (const ArchiveDecoder::File& file : decoder_->Files())
        names_.push_back({file.name, file.itemIndex});
}

CSkinArchive::~CSkinArchive() = default;

std::unique_ptr<CSkinArchive> CSkinArchive::OpenMemory(const uint8_t* bytes, size_t length) {
    auto decoder = ArchiveDecoder::Open(bytes, length);
    if (!decoder) return nullptr;
    return std::unique_ptr<CSkinArchive>(new CSkinArchive(std::move(decoder)));
}

std::unique_ptr<CSkinArchive> CSkinArchive::OpenFile(const std::wstring& path) {
    auto file = platform::OpenReadOnlyFile(path);
    // An archive larger than size_t can address is refused before anything is allocated.
    if (!file || file->Size() > SIZE_MAX) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(file->Size()));
    // A short read rejects the file instead of decoding a partial archive.
    if (file->Read(bytes.data(), bytes.size()) != bytes.size()) return nullptr;
    return OpenMemory(bytes.data(), bytes.size());
}

bool CSkinArchive::DecodeThrough(size_t position) const {
    // A null decoder_ ends the loop: after a decode failure nothing more is tried, so later
    // positions keep returning false.
    while (entries_.size() <= position && decoder_) {
        std::optional<std::vector<uint8_t>> content = decoder_->DecodeNext();
        if (!content) {
            decoder_.reset();
            break;
        }
        // The nth decoded content is paired with the nth name, so entries_ stays a prefix of
        // names_.
        const Name& next = names_[entries_.size()];
        entries_.push_back({next.name, next.itemIndex, std::move(*content)});
        // The decoder is released as soon as the last file is decoded.
        if (entries_.size() == names_.size()) decoder_.reset();
    }
    return position < entries_.size();
}

std::optional<size_t> CSkinArchive::Position(std::wstring_view name) const {
    const std::wstring wanted = WithSlashes(name);
    // A linear scan; with duplicate names, the first in archive order wins.
    for (size_t i = 0; i < names_.size(); ++i) {
        if (EqualsNoCase(names_[i].name, wanted)) return i;
    }
    return std::nullopt;
}

std::vector<std::wstring> CSkinArchive::FileNames() const {
    std::vector<std::wstring> names;
    for (const Name& name : names_) names.push_back(name.name);
    return names;
}

std::optional<CSkinArchive::Found> CSkinArchive::Find(std::wstring_view name) const {
    const std::optional<size_t> position = Position(name);
    if (!position) return std::nullopt;
    // Position reads only names_, which is fixed after construction, so the scan runs before the
    // lock.
    std::lock_guard lock(mutex_);
    if (!DecodeThrough(*position)) return std::nullopt;
    return Found{entries_[*position].itemIndex, entries_[*position].content.size()};
}

bool CSkinArchive::Extract(uint32_t index, void* destination) const {
    std::lock_guard lock(mutex_);
    // Item indices count folders too, so the index is searched for rather than used as a position:
    // the third file might have item index 5.
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i].itemIndex != index) continue;
        if (!DecodeThrough(i)) return false;
        const std::vector<uint8_t>& content = entries_[i].content;
        // Empty content copies nothing, and the result is still true.
        if (!content.empty()) std::memcpy(destination, content.data(), content.size());
        return true;
    }
    return false;
}

std::vector<uint8_t> CSkinArchive::Read(std::wstring_view name, uint64_t maxSize) const {
    const std::optional<Found> found = Find(name);
    // A zero-size file gives an empty result, the same as a missing one.
    if (!found || found->size == 0 || found->size > maxSize) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(found->size));
    if (!Extract(found->index, bytes.data())) return {};
    return bytes;
}

const std::vector<CSkinArchive::Entry>& CSkinArchive::Entries() const {
    std::lock_guard lock(mutex_);
    // Decoding through the last position decodes as many files as can be decoded.
    if (!names_.empty()) DecodeThrough(names_.size() - 1);
    return entries_;
}

}  // namespace SkinUI
