// The windows under a high-contrast theme: every text drawn in the theme's
// colours at a contrast of 7:1 or more against what is behind it, measured on
// the screenshot's pixels, and the focus mark plain to see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Screenshots.h"
#include "platform/Contrast.h"
#include "support/TestSupport.h"

namespace {

using namespace ui_screens;

double Luminance(uint32_t pixel) {
    const auto linear = [](uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((pixel >> 16) & 0xFF) + 0.7152 * linear((pixel >> 8) & 0xFF) +
           0.0722 * linear(pixel & 0xFF);
}

double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text's rectangle read as a person sees it: the colour most of it has
// (the background), and the pixels that stand out from it at 7:1 or more.
struct TextReading {
    uint32_t background = 0;
    int strongPixels = 0;
    double bestRatio = 1;
};

TextReading Read(const SkinUI::TLoadedImage& image, const Rect& r) {
    std::map<uint32_t, int> counts;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height); ++y) {
        for (int x = std::max(r.left, 0); x < std::min(r.right, image.width); ++x) {
            ++counts[image.Pixel(x, y) & 0xFFFFFF];
        }
    }
    TextReading reading;
    if (counts.empty()) return reading;
    reading.background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                             return a.second < b.second;
                         })->first;
    for (const auto& [colour, count] : counts) {
        const double ratio = ContrastRatio(colour, reading.background);
        reading.bestRatio = std::max(reading.bestRatio, ratio);
        if (ratio >= 7) reading.strongPixels += count;
    }
    return reading;
}

// The theme the tests switch on for skin-view: its fixed colours on POSIX,
// the system's colours on Win32.
class HighContrast : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { ASSERT_TRUE(platform::HighContrastColors().has_value()); }
    testing_support::ScopedEnvironment theme_{L"QUILLMARK_HIGH_CONTRAST", L"1"};
};

TEST_P(HighContrast, EveryTextStandsOutAtSevenToOne) {
    const Screen& screen = GetParam();
    const Shot shot = TakeShot(screen, std::string(screen.name) + ".contrast");
    ASSERT_TRUE(shot.image) << "no screenshot of " << screen.name;
    ASSERT_FALSE(shot.textRects.empty()) << screen.name << " shows no text";
    for (const Rect& r : shot.textRects) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                     std::to_string(r.right) + "," + std::to_string(r.bottom));
        const TextReading reading = Read(*shot.image, r);
        // Strokes of a few glyphs at the least, not a stray pixel.
        EXPECT_GE(reading.strongPixels, 12) << "best contrast " << reading.bestRatio;
    }
}

TEST_P(HighContrast, TheFocusMarkRingsTheFocusedControl) {
    const Screen& screen = GetParam();
    const Shot shot =
        TakeShot(screen, std::string(screen.name) + ".contrast-focus", "key Tab\nkey Tab");
    ASSERT_TRUE(shot.image);
    ASSERT_EQ(shot.focused.size(), 1u) << screen.name << ": Tab focused nothing";
    // The ring: two pixels of the highlight one pixel outside the control,
    // all along its straight edges.
    const Rect& f = shot.focused.front();
    const uint32_t highlight = platform::HighContrastColors()->highlight & 0xFFFFFF;
    int ring = 0, edge = 0;
    for (int x = f.left + 4; x < f.right - 4; ++x) {
        for (const int y : {f.top - 3, f.top - 2, f.bottom + 1, f.bottom + 2}) {
            if (y < 0 || y >= shot.image->height) continue;
            ++edge;
            ring += (shot.image->Pixel(x, y) & 0xFFFFFF) == highlight;
        }
    }
    ASSERT_GT(edge, 0);
    EXPECT_EQ(ring, edge) << screen.name;
    // The gap between ring and control keeps the window's colour.
    const uint32_t window = platform::HighContrastColors()->window & 0xFFFFFF;
    EXPECT_EQ(shot.image->Pixel((f.left + f.right) / 2, f.top - 1) & 0xFFFFFF, window);
}

INSTANTIATE_TEST_SUITE_P(Installer, HighContrast, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

}  // namespace
