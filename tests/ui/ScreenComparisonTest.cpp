// Screenshots of the installer's windows, kept in ../screens/<target>/ for a
// person to look at, and compared with the other target's screenshots of the
// same windows when a build of that target has left them. Text is drawn by
// the system's font engine and differs between the targets; every other
// pixel is painted by the toolkit and must be the same on both.
#include <gtest/gtest.h>

#include <filesystem>

#include "PngWriter.h"
#include "Screenshots.h"

namespace {

namespace fs = std::filesystem;

using namespace ui_screens;

class Screens : public ::testing::TestWithParam<Screen> {};

TEST_P(Screens, EqualTheOtherTargetsOutsideTheText) {
    const Screen& screen = GetParam();
    const Shot shot = TakeShot(screen, screen.name);
    ASSERT_TRUE(shot.image) << "no screenshot of " << screen.name;
    EXPECT_FALSE(shot.textRects.empty()) << screen.name << " shows no text";
    // A text rectangle not laid out yet would leave its text in the comparison.
    for (const Rect& r : shot.textRects)
        EXPECT_TRUE(r.right > r.left && r.bottom > r.top)
            << screen.name << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;

    const fs::path otherFile = OtherScreens() / (std::string(screen.name) + ".png");
    if (!fs::exists(otherFile))
        GTEST_SKIP() << "no " << kOtherTarget << " screenshot to compare with: " << otherFile;
    const SkinUI::ImagePtr other = ReadPng(otherFile);
    ASSERT_TRUE(other) << otherFile;
    const SkinUI::TLoadedImage& own = *shot.image;
    ASSERT_EQ(own.width, other->width) << otherFile;
    ASSERT_EQ(own.height, other->height) << otherFile;

    // The diff: differing pixels red, what is left out (text, cut corners) darkened,
    // the rest as this target shows it.
    std::vector<uint32_t> diff(own.pixels.size());
    int differing = 0;
    for (int y = 0; y < own.height; ++y) {
        for (int x = 0; x < own.width; ++x) {
            const size_t at = static_cast<size_t>(y) * own.width + x;
            const uint32_t pixel = own.Pixel(x, y);
            bool leftOut = false;
            for (const Rect& r : shot.textRects) leftOut = leftOut || r.Contains(x, y);
            leftOut = leftOut || shot.InCorner(x, y);
            if (leftOut) {
                diff[at] = 0xFF000000 | ((pixel >> 2) & 0x3F3F3F);
            } else if (pixel != other->Pixel(x, y)) {
                diff[at] = 0xFFFF0000;
                ++differing;
            } else {
                diff[at] = pixel | 0xFF000000;
            }
        }
    }
    const fs::path diffFile = OwnScreens() / (std::string(screen.name) + ".diff.png");
    fs::remove(diffFile);
    if (differing > 0) {
        EXPECT_TRUE(skin_view::WritePng(diffFile.wstring(), diff, own.width, own.height));
    }
    EXPECT_EQ(differing, 0) << screen.name << ": " << differing
                            << " pixels outside the text differ from " << otherFile << "; see "
                            << diffFile;
}

INSTANTIATE_TEST_SUITE_P(Installer, Screens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == '.') c = '_';
                             }
                             return name;
                         });

}  // namespace
