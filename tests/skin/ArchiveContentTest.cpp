/*
 * Checks the skin archive embedded in the test program against a fixed table: exactly the listed
 * entries, each present once. Markup entries must start with an XML declaration. Image entries
 * must carry a PNG header with the listed size and either 8-bit RGBA or an indexed palette, and
 * must decode with the toolkit's decoder. The last test shows that lookups accept other letter
 * case and backslash separators, and that names left out on purpose are not found.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "EmbeddedSkin.h"
#include "platform/Text.h"
#include "skinui/Image.h"

namespace {

using platform::ToUtf8;

// Markup entries are XML text; Rgba entries are 8-bit truecolour-with-alpha PNGs; Palette entries
// are indexed PNGs.
enum class Kind { Markup, Rgba, Palette };

// Width and height stay zero for markup, which is never measured.
struct Expected {
    Kind kind;
    int width = 0;
    int height = 0;
};

// Every file the installer's archive holds, and nothing else.
const std::map<std::wstring, Expected>& ArchiveTable() {
    // Built once and keyed by the exact stored spelling. It holds 64 entries: six markup files,
    // nine common buttons, 34 main-window images and 15 message-box images, which is the count
    // checked after the scan.
    static const std::map<std::wstring, Expected> table = {
        {L"mainWnd.xml", {Kind::Markup}},
        {L"MessageBox1Wnd.xml", {Kind::Markup}},
        {L"MessageBox2Wnd.xml", {Kind::Markup}},
        {L"InstalledPathTipWnd.xml", {Kind::Markup}},
        {L"exitTipWnd.xml", {Kind::Markup}},
        {L"NetworkTipWnd.xml", {Kind::Markup}},
        {L"res/common/closebtn1.png", {Kind::Palette, 24, 24}},
        {L"res/common/closebtn2.png", {Kind::Palette, 24, 24}},
        {L"res/common/closebtn3.png", {Kind::Palette, 24, 24}},
        {L"res/common/closebtnM_1.png", {Kind::Palette, 24, 24}},
        {L"res/common/closebtnM_2.png", {Kind::Palette, 24, 24}},
        {L"res/common/closebtnM_3.png", {Kind::Palette, 24, 24}},
        {L"res/common/minbtn1.png", {Kind::Palette, 24, 24}},
        {L"res/common/minbtn2.png", {Kind::Palette, 24, 24}},
        {L"res/common/minbtn3.png", {Kind::Palette, 24, 24}},
        {L"res/mainWnd/bg1.png", {Kind::Rgba, 600, 400}},
        {L"res/mainWnd/bg2.png", {Kind::Rgba, 600, 400}},
        {L"res/mainWnd/bg3.png", {Kind::Rgba, 600, 400}},
        {L"res/mainWnd/bg4.png", {Kind::Rgba, 600, 400}},
        {L"res/mainWnd/logoWithTitle.png", {Kind::Rgba, 426, 80}},
        {L"res/mainWnd/logo.png", {Kind::Rgba, 60, 60}},
        {L"res/mainWnd/ilogo.png", {Kind::Rgba, 30, 30}},
        {L"res/mainWnd/finished.png", {Kind::Rgba, 40, 40}},
        {L"res/mainWnd/tipLbl.png", {Kind::Rgba, 116, 32}},
        {L"res/mainWnd/Cb1.png", {Kind::Rgba, 16, 16}},
        {L"res/mainWnd/Cb2.png", {Kind::Rgba, 16, 16}},
        {L"res/mainWnd/backBtn1.png", {Kind::Rgba, 46, 18}},
        {L"res/mainWnd/backBtn2.png", {Kind::Rgba, 46, 18}},
        {L"res/mainWnd/backBtn3.png", {Kind::Rgba, 46, 18}},
        {L"res/mainWnd/backBtn4.png", {Kind::Rgba, 46, 18}},
        {L"res/mainWnd/customeBtn1.png", {Kind::Rgba, 88, 18}},
        {L"res/mainWnd/customeBtn2.png", {Kind::Rgba, 88, 18}},
        {L"res/mainWnd/customeBtn3.png", {Kind::Rgba, 88, 18}},
        {L"res/mainWnd/chDirBtn1.png", {Kind::Rgba, 80, 40}},
        {L"res/mainWnd/chDirBtn2.png", {Kind::Rgba, 80, 40}},
        {L"res/mainWnd/chDirBtn3.png", {Kind::Rgba, 80, 40}},
        {L"res/mainWnd/editBtn1.png", {Kind::Rgba, 80, 40}},
        {L"res/mainWnd/editBtn2.png", {Kind::Rgba, 80, 40}},
        {L"res/mainWnd/editBtn3.png", {Kind::Rgba, 80, 40}},
        {L"res/mainWnd/installDirEdit.png", {Kind::Rgba, 340, 36}},
        {L"res/mainWnd/installPrg1.png", {Kind::Rgba, 410, 8}},
        {L"res/mainWnd/installPrg2.png", {Kind::Rgba, 410, 8}},
        {L"res/mainWnd/installBtn1.png", {Kind::Rgba, 400, 96}},
        {L"res/mainWnd/installBtn2.png", {Kind::Rgba, 400, 96}},
        {L"res/mainWnd/installBtn3.png", {Kind::Rgba, 400, 96}},
        {L"res/mainWnd/experienceBtn1.png", {Kind::Rgba, 400, 96}},
        {L"res/mainWnd/experienceBtn2.png", {Kind::Rgba, 400, 96}},
        {L"res/mainWnd/experienceBtn3.png", {Kind::Rgba, 400, 96}},
        {L"res/mainWnd/installBtnAnimate/000.png", {Kind::Rgba, 342, 334}},
        {L"res/MessageBoxWnd/icoNetwork.png", {Kind::Rgba, 40, 40}},
        {L"res/MessageBoxWnd/icoQuest.png", {Kind::Rgba, 40, 40}},
        {L"res/MessageBoxWnd/icoWarn.png", {Kind::Rgba, 40, 40}},
        {L"res/MessageBoxWnd/yesBtn1.png", {Kind::Rgba, 100, 30}},
        {L"res/MessageBoxWnd/yesBtn2.png", {Kind::Rgba, 100, 30}},
        {L"res/MessageBoxWnd/yesBtn3.png", {Kind::Rgba, 100, 30}},
        {L"res/MessageBoxWnd/noBtn1.png", {Kind::Rgba, 100, 30}},
        {L"res/MessageBoxWnd/noBtn2.png", {Kind::Rgba, 100, 30}},
        {L"res/MessageBoxWnd/noBtn3.png", {Kind::Rgba, 100, 30}},
        {L"res/MessageBoxWnd/openBtn1.png", {Kind::Rgba, 138, 30}},
        {L"res/MessageBoxWnd/openBtn2.png", {Kind::Rgba, 138, 30}},
        {L"res/MessageBoxWnd/openBtn3.png", {Kind::Rgba, 138, 30}},
        {L"res/MessageBoxWnd/latestBtn1.png", {Kind::Rgba, 138, 30}},
        {L"res/MessageBoxWnd/latestBtn2.png", {Kind::Rgba, 138, 30}},
        {L"res/MessageBoxWnd/latestBtn3.png", {Kind::Rgba, 138, 30}},
    };
    return table;
}

struct PngHeader {
    int width;
    int height;
    int bitDepth;
    int colourType;  // 3 palette, 6 RGBA
};

// Reads four bytes, most significant first, starting at the given offset; the caller ensures they
// exist. For example, bytes 00 00 02 58 give 0x258 = 600.
int BigEndian32(const std::string& bytes, size_t at) {
    int value = 0;
    for (size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The signature and the IHDR chunk that must follow it.
std::optional<PngHeader> ReadPngHeader(const std::string& bytes) {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    // 33 bytes covers the 8-byte signature, the first chunk's 4-byte length and 4-byte type at
    // offset 12, the 13 IHDR data bytes and the 4-byte CRC.
    if (bytes.size() < 33 || bytes.compare(0, 8, signature) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return std::nullopt;
    }
    // IHDR data starts at offset 16: width, then height at 20, bit depth at 24 and colour type at
    // 25.
    return PngHeader{BigEndian32(bytes, 16), BigEndian32(bytes, 20),
                     static_cast<uint8_t>(bytes[24]), static_cast<uint8_t>(bytes[25])};
}

TEST(SkinArchiveContent, HoldsExactlyTheInstallerFiles) {
    auto archive = skin_test::OpenEmbeddedSkin();
    ASSERT_TRUE(archive) << "the embedded skin archive does not open";

    std::set<std::wstring> stored;
    for (const auto& entry : archive->Entries()) {
        // A name inserted a second time means the archive stores it twice.
        EXPECT_TRUE(stored.insert(entry.name).second) << "twice: " << ToUtf8(entry.name);
        EXPECT_TRUE(ArchiveTable().contains(entry.name)) << "not expected: " << ToUtf8(entry.name);
    }
    // The reverse check catches table entries the archive lacks.
    for (const auto& [name, expected] : ArchiveTable()) {
        EXPECT_TRUE(stored.contains(name)) << "missing: " << ToUtf8(name);
    }
    EXPECT_EQ(stored.size(), 64u);
}

TEST(SkinArchiveContent, ImagesHaveTheirSizeAndPixelFormat) {
    auto archive = skin_test::OpenEmbeddedSkin();
    ASSERT_TRUE(archive);
    for (const auto& [name, expected] : ArchiveTable()) {
        SCOPED_TRACE(ToUtf8(name));
        const std::string bytes = skin_test::EntryBytes(*archive, name);
        if (expected.kind == Kind::Markup) {
            // rfind with position 0 returns 0 only when the text begins with the XML declaration.
            EXPECT_EQ(bytes.rfind("<?xml", 0), 0u);
            continue;
        }
        auto header = ReadPngHeader(bytes);
        // An entry that is not a PNG ends the whole test here, not just this entry.
        ASSERT_TRUE(header) << "not a PNG";
        EXPECT_EQ(header->width, expected.width);
        EXPECT_EQ(header->height, expected.height);
        if (expected.kind == Kind::Rgba) {
            EXPECT_EQ(header->colourType, 6);
            EXPECT_EQ(header->bitDepth, 8);
        } else {
            // The reducer picks the smallest palette that holds the colours.
            EXPECT_EQ(header->colourType, 3);
            // One, two, four and eight are the only bit depths PNG allows for indexed images.
            EXPECT_TRUE(header->bitDepth == 1 || header->bitDepth == 2 || header->bitDepth == 4 ||
                        header->bitDepth == 8)
                << header->bitDepth;
        }

        // The toolkit's decoder reads it; every title-bar button keeps the
        // transparency around its glyph through the palette reduction.
        auto image =
            SkinUI::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
        ASSERT_TRUE(image) << "does not decode";
        EXPECT_EQ(image->width, expected.width);
        EXPECT_EQ(image->height, expected.height);
        if (expected.kind == Kind::Palette) {
            // Only the palette images are required to keep alpha.
            EXPECT_TRUE(image->hasAlpha);
        }
    }
}

TEST(SkinArchiveContent, NamesTheWindowsUseFindTheirEntries) {
    auto archive = skin_test::OpenEmbeddedSkin();
    ASSERT_TRUE(archive);
    // As the windows and the markup write them: other letter case, backslashes.
    const wchar_t* present[] = {
        L"MainWnd.xml",
        L"ExitTipWnd.xml",
        L"res\\mainWnd\\bg1.png",
        L"res\\common\\closebtnM_1.png",
        L"res/MessageBoxWnd/yesBtn1.png",
    };
    // Find must match the stored name despite other letter case and backslashes.
    for (const wchar_t* name : present) EXPECT_TRUE(archive->Find(name)) << ToUtf8(name);

    // Named by the skins or the window code but left out on purpose: they
    // simply do not draw.
    const wchar_t* absent[] = {
        L"res\\common\\minbtn4.png",      L"res\\common\\closebtn4.png",
        L"res\\common\\closebtnM_4.png",  L"res\\mainWnd\\ab1.png",
        L"res\\mainWnd\\ab2.png",         L"res\\mainWnd\\ab3.png",
        L"res\\mainWnd\\installPrg3.png",
    };
    for (const wchar_t* name : absent) EXPECT_FALSE(archive->Find(name)) << ToUtf8(name);
}

}  // namespace
