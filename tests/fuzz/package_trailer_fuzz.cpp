// Any bytes as a downloaded package (after a first byte that picks how they
// arrive): the trailer parser must take exactly a file that ends in the magic,
// and the signature check must give the same verdict whether it followed the
// bytes in pieces or read the file. Nothing made here carries a signature by a
// key this build trusts, so no input may pass.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>

#include "ScratchFile.h"
#include "platform/PackageSignature.h"
#include "platform/PackageTrailer.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = data[0] + 1u;
    const std::span<const uint8_t> file(data + 1, size - 1);

    const auto trailer = platform::ReadPackageTrailer(file);
    const bool endsInMagic =
        file.size() >= platform::kPackageTrailerSize &&
        std::memcmp(file.data() + file.size() - 8, platform::kPackageTrailerMagic, 8) == 0;
    if (trailer.has_value() != endsInMagic) __builtin_trap();
    if (trailer) {
        const auto written = platform::WritePackageTrailer(*trailer);
        if (!std::equal(written.begin(), written.end(), file.end() - written.size())) {
            __builtin_trap();
        }
    }

    static const fuzz::ScratchFile scratch("package_trailer_fuzz");
    {
        std::ofstream out(scratch.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        if (!out) return 0;
    }
    const std::wstring path = platform::FromUtf8(scratch.path.string());
    platform::PackageSignature followed;
    for (size_t at = 0; at < file.size(); at += piece) {
        followed.Update(file.data() + at, std::min(piece, file.size() - at));
    }
    const platform::SignatureResult streamed = followed.Verify(path);
    const platform::SignatureResult read = platform::PackageSignature().Verify(path);

    if (streamed.code != read.code || streamed.detail != read.detail) __builtin_trap();
    if ((read.code == platform::kSignatureMissing) == trailer.has_value()) __builtin_trap();
    if (read.ok || read.code == platform::kSignatureUnreadable) __builtin_trap();
    return 0;
}
