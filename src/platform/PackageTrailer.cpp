/*
 * Reads and writes the fixed 80-byte signature trailer at offsets derived from the field sizes,
 * and formats a key id as hex. Reading and writing use the same offsets, so each undoes the other.
 */
#include "platform/PackageTrailer.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The magic's length without the string's terminator: 8, so the terminator never reaches the file.
constexpr size_t kMagicSize = sizeof kPackageTrailerMagic - 1;
// Signature at 0, key id at 64, magic at 72; the assert checks 72 + 8 = 80, so changing any field
// size breaks the build.
constexpr size_t kKeyIdAt = std::tuple_size_v<decltype(PackageTrailer::signature)>;
constexpr size_t kMagicAt = kKeyIdAt + std::tuple_size_v<SignerKeyId>;
static_assert(kMagicAt + kMagicSize == kPackageTrailerSize);

}  // namespace

std::optional<PackageTrailer> ReadPackageTrailer(std::span<const uint8_t> fileEnd) {
    if (fileEnd.size() < kPackageTrailerSize) return std::nullopt;
    const std::span<const uint8_t> trailer = fileEnd.last(kPackageTrailerSize);
    // Only the magic is checked; the signature and key id are taken as they stand.
    if (std::memcmp(trailer.data() + kMagicAt, kPackageTrailerMagic, kMagicSize) != 0) {
        return std::nullopt;
    }
    PackageTrailer parsed;
    std::copy_n(trailer.begin(), parsed.signature.size(), parsed.signature.begin());
    std::copy_n(trailer.begin() + kKeyIdAt, parsed.keyId.size(), parsed.keyId.begin());
    return parsed;
}

std::array<uint8_t, kPackageTrailerSize> WritePackageTrailer(const PackageTrailer& trailer) {
    std::array<uint8_t, kPackageTrailerSize> bytes{};
    std::copy(trailer.signature.begin(), trailer.signature.end(), bytes.begin());
    std::copy(trailer.keyId.begin(), trailer.keyId.end(), bytes.begin() + kKeyIdAt);
    std::memcpy(bytes.data() + kMagicAt, kPackageTrailerMagic, kMagicSize);
    return bytes;
}

// Each byte gives two digits, high nibble first: 0x3a becomes "3a".
std::string SignerKeyIdText(const SignerKeyId& keyId) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : keyId) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace platform
