#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SkinFixtures.h"
#include "skinui/Image.h"
#include "skinui/Resources.h"
#include "skinui/SkinArchive.h"
#include "support/TestSupport.h"

namespace {

using namespace SkinUI;

// The fixture PNG: opaque red, half-transparent green, transparent blue,
// opaque dark grey; premultiplied, rounded to nearest.
const uint32_t kFixturePixels[] = {0xFFFF0000, 0x80008000, 0x00000000, 0xFF0A141E};

void ExpectFixturePixels(const ImagePtr& image) {
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 2);
    ASSERT_EQ(image->height, 2);
    EXPECT_TRUE(image->hasAlpha);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(image->Pixel(i % 2, i / 2), kFixturePixels[i]) << i;
}

std::vector<uint8_t> FixtureArchive() {
    return skinui_test::ReadBytes(skinui_test::FixturePath("skin.7z"));
}

std::string FixturePng() {
    std::vector<uint8_t> bytes = FixtureArchive();
    auto archive = CSkinArchive::OpenMemory(bytes.data(), bytes.size());
    auto found = archive->Find(L"res/mainWnd/bg1.png");
    std::string png(found->size, '\0');
    archive->Extract(found->index, png.data());
    return png;
}

TEST(LoadImage, DecodesAndPremultipliesFromTheArchive) {
    skinui_test::ResourceStateGuard guard;
    std::vector<uint8_t> archive = FixtureArchive();
    SetResourceZipMemory(archive.data(), archive.size());
    ExpectFixturePixels(LoadImage(L"res\\mainWnd\\bg1.png"));
    ExpectFixturePixels(LoadImage(L"RES/MessageBoxWnd/YESBTN1.png"));
    EXPECT_FALSE(LoadImage(L"res\\mainWnd\\installPrg3.png"));
    // The skin markup is no image.
    EXPECT_FALSE(LoadImage(L"mainWnd.xml"));
}

TEST(LoadImage, MaskMakesAColourTransparent) {
    skinui_test::ResourceStateGuard guard;
    std::vector<uint8_t> archive = FixtureArchive();
    SetResourceZipMemory(archive.data(), archive.size());
    ImagePtr masked = LoadImage(L"res/mainWnd/bg1.png", L"", 0xFF0A141E);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->Pixel(1, 1), 0u);
    EXPECT_EQ(masked->Pixel(0, 0), 0xFFFF0000u);
}

TEST(LoadImage, FromDiskUnderTheResourcePath) {
    skinui_test::ResourceStateGuard guard;
    testing_support::ScratchDir dir;
    std::filesystem::create_directories(dir / "res" / "mainWnd");
    testing_support::WriteFile(dir.path() / "res" / "mainWnd" / "bg1.png", FixturePng());
    SetResourcePath(skinui_test::WidePath(dir.path()));
    // Skins write their image names with backslashes.
    ExpectFixturePixels(LoadImage(L"res\\mainWnd\\bg1.png"));
    EXPECT_FALSE(LoadImage(L"res\\mainWnd\\bg2.png"));
}

TEST(LoadImage, AbsolutePathOutsideTheArchiveLoads) {
    skinui_test::ResourceStateGuard guard;
    testing_support::ScratchDir dir;
    testing_support::WriteFile(dir / "outside.png", FixturePng());
    std::vector<uint8_t> archive = FixtureArchive();
    SetResourceZipMemory(archive.data(), archive.size());
    ExpectFixturePixels(LoadImage(skinui_test::WidePath(dir / "outside.png")));
    EXPECT_FALSE(LoadImage(skinui_test::WidePath(dir / "absent.png")));
}

TEST(LoadImage, ColorImagesAreOnePixel) {
    struct Case {
        const wchar_t* name;
        uint32_t pixel;
        bool hasAlpha;
    };
    const Case cases[] = {
        {L"#FF102030", 0xFF102030, false},
        {L"80FF0000", 0x80800000, true},
        {L"0x00FFFFFF", 0x00000000, true},
    };
    for (const Case& c : cases) {
        ImagePtr image = LoadImage(c.name, kColorImageType);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 1);
        EXPECT_EQ(image->Pixel(0, 0), c.pixel);
        EXPECT_EQ(image->hasAlpha, c.hasAlpha);
    }
}

TEST(DecodeImage, RefusesWhatIsNoImage) {
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0};
    EXPECT_FALSE(DecodeImage(junk, sizeof junk, 0));
    EXPECT_FALSE(DecodeImage(nullptr, 0, 0));
}

// PNG allows empty data chunks; one before the real data changes nothing.
TEST(DecodeImage, AnEmptyDataChunkIsSkipped) {
    std::string png = FixturePng();
    png.insert(png.find("IDAT") - 4, std::string("\0\0\0\0IDAT\x35\xAF\x06\x1E", 12));
    ExpectFixturePixels(DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 0));
}

#ifdef __linux__
// The most address space the process has ever held, in KiB, as the kernel counts it.
long PeakAddressSpaceKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmPeak:")) return std::stol(line.substr(7));
    }
    return -1;
}

// A data chunk whose length claims 1.2 GB of a small file: the decoder fails on the missing
// data without reserving room for it first.
TEST(DecodeImage, AChunkLongerThanTheFileReservesNoRoomForIt) {
    std::string png = FixturePng();
    png.insert(png.find("IDAT") - 4, "\x48\x49\x15\x0DIDAT");
    const long before = PeakAddressSpaceKiB();
    ASSERT_GT(before, 0);
    EXPECT_FALSE(DecodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 0));
    EXPECT_LT(PeakAddressSpaceKiB() - before, 512 * 1024);
}
#endif

// An 8 x 8 grey baseline JPEG.
std::string GreyJpeg() {
    using namespace std::string_literals;
    return "\xFF\xD8"s                                                // start of image
           + "\xFF\xDB\x00\x43\x00"s + std::string(64, '\x01')        // quantisation: all 1
           + "\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00"s  // frame: 8 x 8, grey
           + "\xFF\xC4\x00\x14\x00\x01"s + std::string(16, '\0')      // DC table: one code
           + "\xFF\xC4\x00\x14\x10\x01"s + std::string(16, '\0')      // AC table: one code
           + "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00"s              // scan
           + "\x3F\xFF\xD9"s;  // no difference, end of block, padding; end of image
}

// The decoder would write past a Huffman table of more than 256 codes, even one that no scan
// uses; such a JPEG is refused, while the same JPEG without it decodes.
TEST(DecodeImage, RefusesAJpegHuffmanTableOfMoreThan256Codes) {
    const std::string jpeg = GreyJpeg();
    const ImagePtr grey =
        DecodeImage(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), 0);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->Pixel(7, 7), 0xFF808080u);

    // DC table 3: two codes of 15 bits and 255 of 16 bits.
    std::string table = "\xFF\xC4\x01\x14\x03" + std::string(14, '\0') + "\x02\xFF";
    table += std::string(257, '\0');
    std::string overlong = jpeg;
    overlong.insert(2, table);
    EXPECT_FALSE(
        DecodeImage(reinterpret_cast<const uint8_t*>(overlong.data()), overlong.size(), 0));
}

// A little-endian 16- or 32-bit field of an image header.
void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The header of an uncompressed 24-bit BMP of width x height.
std::vector<uint8_t> BmpHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = {'B', 'M'};
    for (uint32_t field : {54u, 0u, 54u, 40u, width, height}) PutLittleEndian(bytes, field, 4);
    PutLittleEndian(bytes, 1, 2);   // planes
    PutLittleEndian(bytes, 24, 2);  // bits per pixel
    for (int i = 0; i < 6; ++i) PutLittleEndian(bytes, 0, 4);
    return bytes;
}

TEST(DecodeImage, RefusesFormatsSkinsDoNotUseAndSizesBeyondTheLimit) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        // TGA has no signature, so any bytes could pass for one; this header asks for
        // 8224 x 8224 run-length pixels from the few bytes that follow.
        {"a one-pixel TGA", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3}},
        {"a huge TGA from nothing",
         {7, 0, 10, 0xFF, 0xFF, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
          0x20, 0x20, 0xEF}},
        {"a BMP header claiming 5000 x 5000", BmpHeader(5000, 5000)},
        {"a BMP header one row over the limit", BmpHeader(4096, 4097)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), 0)) << c.name;
    }
    // The same header with its pixels (two rows of three, each padded to 12 bytes) decodes.
    std::vector<uint8_t> black = BmpHeader(3, 2);
    black.resize(black.size() + 24, 0);
    const ImagePtr image = DecodeImage(black.data(), black.size(), 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->Pixel(2, 1), 0xFF000000u);
}

}  // namespace
