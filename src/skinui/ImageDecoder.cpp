// The one place that compiles stb_image; everything else sees DecodeImage.
#include <climits>
#include <cstdlib>

#include "skinui/Image.h"

namespace {

// 16 bytes a pixel: twice what 16-bit RGBA rows with their filter bytes take, so no buffer an
// image within the limit needs is larger. A header or chunk length that claims more is refused
// like a failed allocation, rather than the decoder reserving gigabytes for data that is not there.
constexpr size_t kMaxDecoderBuffer = 16 * SkinUI::kMaxImagePixels;

void* DecoderAlloc(size_t size) {
    return size <= kMaxDecoderBuffer ? std::malloc(size) : nullptr;
}

void* DecoderRealloc(void* block, size_t size) {
    return size <= kMaxDecoderBuffer ? std::realloc(block, size) : nullptr;
}

}  // namespace

#define STBI_MALLOC(size) DecoderAlloc(size)
#define STBI_REALLOC(block, size) DecoderRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
// The formats skins use, and no more: TGA has no signature, so any bytes could pass for one.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_PSD
#include <stb_image.h>

namespace SkinUI {

namespace {

// This stb_image builds a JPEG Huffman table without checking that its code counts add up to
// at most 256, and writes past the table when they do not. So every table that it could read,
// at any "FF C4" of a JPEG, is checked here first; true for data that is no JPEG.
bool JpegTablesFit(const uint8_t* bytes, size_t length) {
    size_t start = 0;
    while (start < length && bytes[start] == 0xFF) ++start;
    if (start == 0 || start == length || bytes[start] != 0xD8) return true;
    for (size_t i = start; i + 1 < length; ++i) {
        if (bytes[i] != 0xFF || bytes[i + 1] != 0xC4) continue;
        size_t at = i + 2;
        // Past the end the decoder reads zeros.
        auto next = [&] { return at < length ? bytes[at++] : (++at, uint8_t{0}); };
        const unsigned high = next();
        long left = static_cast<long>(high << 8 | next()) - 2;
        while (left > 0 && at < length) {
            next();  // table class and number
            unsigned codes = 0;
            for (int bits = 1; bits <= 16; ++bits) codes += next();
            if (codes > 256) return false;
            at += codes;
            left -= static_cast<long>(17 + codes);
        }
    }
    return true;
}

}  // namespace

uint32_t Premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) |
           scale(argb & 0xFF);
}

ImagePtr DecodeImage(const uint8_t* bytes, size_t length, uint32_t mask) {
    if (!bytes || length == 0 || length > INT_MAX || !JpegTablesFit(bytes, length)) return nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
    // A header may claim far more pixels than its data holds, and the decoder makes up what
    // is missing; so the size is checked before anything is decoded.
    if (!stbi_info_from_memory(bytes, static_cast<int>(length), &width, &height, &channels) ||
        static_cast<int64_t>(width) * height > kMaxImagePixels) {
        return nullptr;
    }
    stbi_uc* rgba =
        stbi_load_from_memory(bytes, static_cast<int>(length), &width, &height, &channels, 4);
    if (!rgba) return nullptr;
    auto image = std::make_shared<TLoadedImage>();
    image->width = width;
    image->height = height;
    image->pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < image->pixels.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        uint32_t argb =
            (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        uint32_t pixel = Premultiply(argb);
        if (p[3] != 255) image->hasAlpha = true;
        if (pixel == mask) {
            pixel = 0;
            image->hasAlpha = true;
        }
        image->pixels[i] = pixel;
    }
    stbi_image_free(rgba);
    return image;
}

}  // namespace SkinUI
