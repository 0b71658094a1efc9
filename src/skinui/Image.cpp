/*
 * Finds an image's bytes and decodes them. LoadImage turns a "*COLOR*" name into a one-pixel image
 * and reads any other typed name from the program's resources. For an untyped name it first asks
 * FindPreloadedImage when there is no mask, then reads the bytes from the skin folder or archive,
 * falls back to the name as a path, and passes them to DecodeImage.
 */
#include "skinui/Image.h"

#include "platform/FileAccess.h"
#include "platform/ModuleResource.h"
#include "skinui/Resources.h"
#include "skinui/SkinArchive.h"
#include "skinui/SkinFile.h"
#include "skinui/ValueSyntax.h"

namespace SkinUI {
namespace {

std::vector<uint8_t> ReadWholeFile(const std::wstring& path) {
    auto file = platform::OpenReadOnlyFile(path);
    // A missing, empty or oversized file gives no bytes, and so does a short read below.
    if (!file || file->Size() == 0 || file->Size() > kMaxImageFileSize) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(file->Size()));
    if (file->Read(bytes.data(), bytes.size()) != bytes.size()) return {};
    return bytes;
}

std::vector<uint8_t> ReadFromArchive(const std::wstring& name) {
    const CSkinArchive* archive = GetCachedArchive();
    std::unique_ptr<CSkinArchive> opened;
    // With no cached archive, the archive file is opened for this read alone, and opened closes it
    // on return.
    if (!archive && !IsArchiveCached()) {
        opened = CSkinArchive::OpenFile(GetResourcePath() + GetResourceZipName());
        archive = opened.get();
    }
    return archive ? archive->Read(name, kMaxImageFileSize) : std::vector<uint8_t>{};
}

std::vector<uint8_t> ReadImageBytes(const std::wstring& name) {
    std::vector<uint8_t> bytes = GetResourceZipName().empty()
                                     ? ReadWholeFile(GetResourcePath() + name)
                                     : ReadFromArchive(name);
    // An image outside the skin (an absolute path, or one relative to the
    // current folder) still loads.
    if (bytes.empty()) bytes = ReadWholeFile(name);
    return bytes;
}

ImagePtr ColorImage(const std::wstring& name, uint32_t mask) {
    auto image = std::make_shared<TLoadedImage>();
    image->width = 1;
    image->height = 1;
    uint32_t pixel = Premultiply(ParseColor(name));
    // E.g. "80FF0000" premultiplies to 0x80800000, and hasAlpha is set.
    image->hasAlpha = (pixel >> 24) != 255;
    if (pixel == mask) {
        pixel = 0;
        image->hasAlpha = true;
    }
    image->pixels.push_back(pixel);
    return image;
}

}  // namespace

ImagePtr LoadImage(const std::wstring& name, const std::wstring& type, uint32_t mask) {
    if (type == kColorImageType) return ColorImage(name, mask);
    if (!type.empty()) {
        auto bytes = platform::FindModuleResource(GetResourceInstance(), name, type);
        return DecodeImage(bytes.data(), bytes.size(), mask);
    }
    // Preloaded images were decoded without a mask, so a masked load decodes its own copy.
    if (mask == 0) {
        if (ImagePtr image = FindPreloadedImage(name)) return image;
    }
    std::vector<uint8_t> bytes = ReadImageBytes(name);
    return DecodeImage(bytes.data(), bytes.size(), mask);
}

}  // namespace SkinUI
