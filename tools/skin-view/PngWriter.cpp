/*
 * Encodes a top-down buffer of 32-bit pixels as a PNG. It builds the filtered RGBA rows,
 * compresses them with zlib into a single IDAT chunk, wraps them in IHDR and IEND chunks, each
 * closed by a CRC-32, and writes the bytes in one go to a path given as a wide string.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "platform/Text.h"

namespace skin_view {
namespace {

// Writes the most significant byte first. For example, 300 becomes 00 00 01 2C.
void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length before them.
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                  static_cast<uInt>(typed.size()))));
}

}  // namespace

bool WritePng(const std::wstring& path, const std::vector<uint32_t>& pixels, int width,
              int height) {
    // Too few pixels is refused. Pixels beyond width times height are ignored.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height)
        return false;
    // Each row: filter type 0, then R, G, B, A.
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (width * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            // Each pixel holds A in its top byte, then R, G and B. The bytes are written out in R,
            // G, B, A order.
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
            raw += static_cast<char>((p >> 24) & 0xFF);
        }
    }
    // compressBound is the worst case, so compress cannot run out of room. The buffer is then cut
    // to the size it really used.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                 reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});

    // Goes through UTF-8 and char8_t so that std::filesystem::path keeps non-ASCII names intact.
    const std::u8string utf8(reinterpret_cast<const char8_t*>(platform::ToUtf8(path).c_str()));
    std::ofstream file(std::filesystem::path(utf8), std::ios::binary);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    // The stream's state is false if the file could not be opened or the write failed.
    return static_cast<bool>(file);
}

}  // namespace skin_view
