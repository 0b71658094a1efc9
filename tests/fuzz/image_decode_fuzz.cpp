// Any bytes as an image file (the seeds are PNGs): decoding gives null or an image within the
// toolkit's size limit whose pixel buffer matches its size, premultiplied and masked.
#include <cstddef>
#include <cstdint>

#include "skinui/Image.h"

namespace {

// Opaque magenta, the usual mask colour of skin images.
constexpr uint32_t kMask = 0xFFFF00FF;

bool Premultiplied(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    return ((pixel >> 16) & 0xFF) <= alpha && ((pixel >> 8) & 0xFF) <= alpha &&
           (pixel & 0xFF) <= alpha;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SkinUI::ImagePtr image = SkinUI::DecodeImage(data, size, kMask);
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 ||
        int64_t{image->width} * image->height > SkinUI::kMaxImagePixels ||
        image->pixels.size() != static_cast<size_t>(image->width) * image->height) {
        __builtin_trap();
    }
    for (const uint32_t pixel : image->pixels) {
        if (pixel == kMask || !Premultiplied(pixel) || (pixel >> 24 != 255 && !image->hasAlpha)) {
            __builtin_trap();
        }
    }
    return 0;
}
