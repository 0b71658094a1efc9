#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "skinui/Canvas.h"

namespace {

using namespace SkinUI;

constexpr uint32_t kOpaqueBlue = 0xFF0000FF;

TEST(CanvasCoverage, ScalesThePremultipliedColourThenBlends) {
    struct Case {
        uint32_t color;
        uint8_t coverage;
        uint32_t before;
        uint32_t after;
    };
    const Case cases[] = {
        {0xFFFF0000, 255, kOpaqueBlue, 0xFFFF0000},  // full coverage: the colour
        {0xFFFF0000, 0, kOpaqueBlue, kOpaqueBlue},   // none: untouched
        // src (255 * 128 + 127) / 255 = 128 -> 0x80800000; dst * 127 / 255.
        {0xFFFF0000, 128, kOpaqueBlue, 0xFF80007F},
        {0xFFFF0000, 64, kOpaqueBlue, 0xFF4000BF},
        // A translucent colour is premultiplied first: 0x80800000.
        {0x80FF0000, 255, kOpaqueBlue, 0xFF80007F},
        // ... then scaled: (128 * 128 + 127) / 255 = 64.
        {0x80FF0000, 128, kOpaqueBlue, 0xFF4000BF},
        {0xFFFFFFFF, 128, 0x00000000, 0x80808080},    // onto transparent pixels
        {0x00FF0000, 255, kOpaqueBlue, kOpaqueBlue},  // alpha 0 draws nothing
    };
    for (const Case& c : cases) {
        Canvas canvas(1, 1);
        canvas.Clear(c.before);
        const uint8_t coverage[] = {c.coverage};
        canvas.DrawCoverage({0, 0, 1, 1}, coverage, c.color);
        EXPECT_EQ(canvas.Pixel(0, 0), c.after)
            << std::hex << c.color << " at " << int(c.coverage) << " over " << c.before;
    }
}

// White on transparent pixels: every channel of a pixel is its coverage.
std::vector<std::vector<int>> CoverageSeen(const Canvas& canvas) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        rows.emplace_back();
        for (int x = 0; x < canvas.Width(); ++x) rows.back().push_back(canvas.Pixel(x, y) & 0xFF);
    }
    return rows;
}

TEST(CanvasCoverage, MapsBytesToPixelsThroughTheClip) {
    // 3 x 2 bytes placed at (1, 0); the clip leaves out the first column
    // and anything below row 0.
    const uint8_t coverage[] = {10, 20, 30, 40, 50, 60};
    Canvas canvas(5, 2);
    canvas.PushClip({2, 0, 5, 1});
    canvas.DrawCoverage({1, 0, 4, 2}, coverage, 0xFFFFFFFF);
    canvas.PopClip();
    EXPECT_EQ(CoverageSeen(canvas), (std::vector<std::vector<int>>{{0, 0, 20, 30, 0},  //
                                                                   {0, 0, 0, 0, 0}}));
}

TEST(CanvasCoverage, StaysInsideTheCanvasAndRoundClips) {
    // Full coverage over a 4 x 4 area hanging off the top-left corner, under
    // a round clip that leaves out the corners of a 4 x 4 square.
    const std::vector<uint8_t> full(16, 255);
    Canvas canvas(4, 4);
    canvas.PushRoundClip({0, 0, 4, 4}, 4, 4);
    canvas.DrawCoverage({-1, -1, 3, 3}, full, 0xFFFFFFFF);
    canvas.PopClip();
    EXPECT_EQ(CoverageSeen(canvas), (std::vector<std::vector<int>>{{0, 255, 255, 0},  //
                                                                   {255, 255, 255, 0},
                                                                   {255, 255, 255, 0},
                                                                   {0, 0, 0, 0}}));
}

TEST(CanvasCoverage, TooFewBytesDrawNothing) {
    const uint8_t coverage[] = {255, 255, 255};
    Canvas canvas(2, 2);
    canvas.DrawCoverage({0, 0, 2, 2}, coverage, 0xFFFFFFFF);
    EXPECT_EQ(CoverageSeen(canvas), (std::vector<std::vector<int>>{{0, 0}, {0, 0}}));
}

}  // namespace
