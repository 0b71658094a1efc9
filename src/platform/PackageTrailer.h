#pragma once
// The signature trailer at the end of a signed package: the last 80 bytes of
// the file are
//
//   signature (64 bytes, Ed25519) | key id (8 bytes) | magic "QMSIGNv1"
//
// The signature is over the SHA-256 of every byte before the trailer; the key
// id is the first 8 bytes of the SHA-256 of the signer's raw 32-byte public
// key. Portable: the file's bytes are read, never trusted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

inline constexpr size_t kPackageTrailerSize = 80;
inline constexpr char kPackageTrailerMagic[] = "QMSIGNv1";  // 8 bytes, no terminator in the file

using SignerKeyId = std::array<uint8_t, 8>;

struct PackageTrailer {
    std::array<uint8_t, 64> signature{};
    SignerKeyId keyId{};
};

// The trailer the given bytes end in, taken from their last 80 bytes; nothing
// when there are fewer or they do not end in the magic.
std::optional<PackageTrailer> ReadPackageTrailer(std::span<const uint8_t> fileEnd);

// The 80 bytes that end a file signed so.
std::array<uint8_t, kPackageTrailerSize> WritePackageTrailer(const PackageTrailer& trailer);

// The key id as 16 lower-case hex digits, as logs and tools show it.
std::string SignerKeyIdText(const SignerKeyId& keyId);

}  // namespace platform
