#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "skinui/ShadowBitmap.h"
#include "skinui/ShadowParams.h"

namespace {

using namespace SkinUI;

// ---- parameters and skin attributes ----

TEST(ShadowParams, DefaultsAreAModestShadowBelowRight) {
    CShadowParams params;
    EXPECT_EQ(params.Size(), 0);
    EXPECT_EQ(params.Sharpness(), 5);
    EXPECT_EQ(params.Darkness(), 150);
    EXPECT_EQ(params.Position(), (CSize{5, 5}));
    EXPECT_EQ(params.ColorRef(), 0u);
    EXPECT_TRUE(params.Image().empty());
    EXPECT_FALSE(params.HoleOffset().has_value());
}

TEST(ShadowParams, ValuesOutOfRangeLeaveTheValueBefore) {
    struct Case {
        const char* name;
        std::function<bool(CShadowParams&, int)> set;
        std::function<int(const CShadowParams&)> get;
        int low;
        int high;
    };
    const Case cases[] = {
        {"size", [](CShadowParams& p, int v) { return p.SetSize(v); },
         [](const CShadowParams& p) { return p.Size(); }, -20, 20},
        {"sharpness", [](CShadowParams& p, int v) { return p.SetSharpness(v); },
         [](const CShadowParams& p) { return p.Sharpness(); }, 0, 20},
        {"darkness", [](CShadowParams& p, int v) { return p.SetDarkness(v); },
         [](const CShadowParams& p) { return p.Darkness(); }, 0, 255},
        {"x",
         [](CShadowParams& p, int v) {
             return p.SetPosition({v, 0});
         },
         [](const CShadowParams& p) { return p.Position().cx; }, -20, 20},
        {"y",
         [](CShadowParams& p, int v) {
             return p.SetPosition({0, v});
         },
         [](const CShadowParams& p) { return p.Position().cy; }, -20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShadowParams params;
        EXPECT_TRUE(c.set(params, c.low));
        EXPECT_EQ(c.get(params), c.low);
        EXPECT_TRUE(c.set(params, c.high));
        EXPECT_EQ(c.get(params), c.high);
        for (int wrong : {c.low - 1, c.high + 1, INT_MIN, INT_MAX}) {
            EXPECT_FALSE(c.set(params, wrong)) << wrong;
            EXPECT_EQ(c.get(params), c.high) << wrong;
        }
    }
}

TEST(ShadowParams, PositionChangesBothOffsetsOrNeither) {
    CShadowParams params;
    ASSERT_TRUE(params.SetPosition({-3, 4}));
    EXPECT_FALSE(params.SetPosition({1, 21}));
    EXPECT_FALSE(params.SetPosition({-21, 1}));
    EXPECT_EQ(params.Position(), (CSize{-3, 4}));
}

TEST(ShadowParams, ColourIsAGdiValueWithoutItsTopByte) {
    CShadowParams params;
    params.SetColorRef(0x26003B76);  // red 0x76, green 0x3B, blue 0x00
    EXPECT_EQ(params.ColorRef(), 0x003B76u);
    EXPECT_EQ(params.OpaqueArgb(), 0xFF763B00u);
    params.SetColorRef(0xFF123456);  // red 0x56, green 0x34, blue 0x12
    EXPECT_EQ(params.OpaqueArgb(), 0xFF563412u);
}

using Attributes = std::map<std::wstring, std::wstring>;

WindowAttributeLookup Lookup(const Attributes& attributes) {
    return [&attributes](const std::wstring& name) -> const std::wstring* {
        auto found = attributes.find(name);
        return found == attributes.end() ? nullptr : &found->second;
    };
}

// What the installer's main window says.
const Attributes kMainWindow = {
    {L"showshadow", L"true"},   {L"shadowsize", L"6"},       {L"shadowsharpness", L"10"},
    {L"shadowdarkness", L"20"}, {L"shadowposition", L"1,1"}, {L"shadowcolor", L"#26003B76"},
};

TEST(ShadowSettings, ReadsTheSkinsAttributes) {
    CShadowParams params;
    ASSERT_TRUE(ReadShadowSettings(Lookup(kMainWindow), params));
    EXPECT_EQ(params.Size(), 6);
    EXPECT_EQ(params.Sharpness(), 10);
    EXPECT_EQ(params.Darkness(), 20);
    EXPECT_EQ(params.Position(), (CSize{1, 1}));
    EXPECT_EQ(params.ColorRef() & 0xFF, 0x76u);
    EXPECT_EQ((params.ColorRef() >> 8) & 0xFF, 0x3Bu);
    EXPECT_EQ((params.ColorRef() >> 16) & 0xFF, 0x00u);
    EXPECT_TRUE(params.Image().empty());
}

TEST(ShadowSettings, OnlyShowShadowTrueTurnsItOn) {
    struct Case {
        const wchar_t* show;  // null: no attribute
        bool on;
    };
    const Case cases[] = {
        {nullptr, false}, {L"true", true}, {L"TRUE", true},   {L"True", true},   {L"false", false},
        {L"1", false},    {L"yes", false}, {L" true", false}, {L"truee", false}, {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show ? c.show : L"(none)");
        Attributes attributes = {{L"shadowsize", L"6"}, {L"shadowdarkness", L"20"}};
        if (c.show) attributes[L"showshadow"] = c.show;
        CShadowParams params;
        EXPECT_EQ(ReadShadowSettings(Lookup(attributes), params), c.on);
        // Without the shadow its attributes are not read at all.
        EXPECT_EQ(params.Size(), c.on ? 6 : 0);
        EXPECT_EQ(params.Darkness(), c.on ? 20 : 150);
    }
}

TEST(ShadowSettings, ValuesOutOfRangeAreIgnored) {
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        std::function<bool(const CShadowParams&)> check;
    };
    const Case cases[] = {
        {L"shadowsize", L"25", [](const CShadowParams& p) { return p.Size() == 0; }},
        {L"shadowsize", L"-21", [](const CShadowParams& p) { return p.Size() == 0; }},
        {L"shadowsize", L"-20", [](const CShadowParams& p) { return p.Size() == -20; }},
        {L"shadowsharpness", L"21", [](const CShadowParams& p) { return p.Sharpness() == 5; }},
        {L"shadowsharpness", L"0", [](const CShadowParams& p) { return p.Sharpness() == 0; }},
        {L"shadowdarkness", L"256", [](const CShadowParams& p) { return p.Darkness() == 150; }},
        {L"shadowdarkness", L"255", [](const CShadowParams& p) { return p.Darkness() == 255; }},
        {L"shadowposition", L"21,1",
         [](const CShadowParams& p) {
             return p.Position() == CSize{5, 5};
         }},
        {L"shadowposition", L"-20,20",
         [](const CShadowParams& p) {
             return p.Position() == CSize{-20, 20};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L"=" + c.value);
        Attributes attributes = {{L"showshadow", L"true"}, {c.name, c.value}};
        CShadowParams params;
        ASSERT_TRUE(ReadShadowSettings(Lookup(attributes), params));
        EXPECT_TRUE(c.check(params));
    }
}

TEST(ShadowSettings, ReadsTheImageWithItsCornerAndHole) {
    Attributes attributes = {{L"showshadow", L"true"},
                             {L"shadowimage", L"shadow.png"},
                             {L"shadowcorner", L"10,11,12,13"},
                             {L"shadowholeoffset", L"1,2,3,4"}};
    CShadowParams params;
    ASSERT_TRUE(ReadShadowSettings(Lookup(attributes), params));
    EXPECT_EQ(params.Image(), L"shadow.png");
    EXPECT_EQ(params.ImageCorner(), (CRect{10, 11, 12, 13}));
    ASSERT_TRUE(params.HoleOffset().has_value());
    EXPECT_EQ(*params.HoleOffset(), (CRect{1, 2, 3, 4}));
}

TEST(ShadowWindowRect, ShiftsByThePositionAndGrowsByTheSize) {
    CShadowParams params;
    ASSERT_TRUE(params.SetSize(6));
    ASSERT_TRUE(params.SetPosition({1, 1}));
    CRect main = ShadowWindowRect({100, 200, 700, 600}, params);
    EXPECT_EQ(main, (CRect{95, 195, 707, 607}));
    EXPECT_EQ(main.Width(), 600 + 2 * 6);

    ASSERT_TRUE(params.SetSize(-3));
    ASSERT_TRUE(params.SetPosition({-2, 4}));
    EXPECT_EQ(ShadowWindowRect({100, 200, 700, 600}, params), (CRect{101, 207, 695, 601}));
}

// ---- the bitmap ----

// Every value given here lies in its range.
CShadowParams MakeParams(int size, int sharpness, int darkness, uint32_t colorRef = 0) {
    CShadowParams params;
    params.SetSize(size);
    params.SetSharpness(sharpness);
    params.SetDarkness(darkness);
    params.SetColorRef(colorRef);
    return params;
}

int Alpha(const Canvas& canvas, int x, int y) {
    return static_cast<int>(canvas.Pixel(x, y) >> 24);
}

// The skins' shadows: main window and message box.
const CShadowParams kMainShadow = MakeParams(6, 10, 20, 0x26003B76);
const CShadowParams kMessageShadow = MakeParams(6, 10, 10, 0x26003B76);

TEST(ShadowBitmap, IsTheWindowGrownByTheSizeOnEachSide) {
    struct Case {
        CSize window;
        int size;
        CSize bitmap;
    };
    const Case cases[] = {
        {{600, 400}, 6, {612, 412}}, {{600, 400}, 0, {600, 400}}, {{600, 400}, -20, {560, 360}},
        {{10, 10}, -5, {0, 0}},      {{10, 4}, -2, {0, 0}},       {{-3, 5}, 1, {0, 0}},
        {{0, 0}, 3, {6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.cx << "x" << c.window.cy << " size " << c.size);
        Canvas canvas = RenderShadow(c.window, {}, MakeParams(c.size, 5, 150));
        EXPECT_EQ(canvas.Width(), c.bitmap.cx);
        EXPECT_EQ(canvas.Height(), c.bitmap.cy);
        EXPECT_EQ(canvas.Pixels().size(), size_t(c.bitmap.cx) * c.bitmap.cy);
    }
    // A window of no area casts no shadow, whatever room the bitmap has.
    Canvas none = RenderShadow({0, 0}, {}, MakeParams(3, 5, 150));
    for (uint32_t pixel : none.Pixels()) EXPECT_EQ(pixel, 0u);
}

// Values worked out by hand from K(d) for the main window's shadow: size 6,
// sharpness 10, darkness 20, so R = 10, r0 = 0, and the shape shrinks by 4.
// The 600x400 window sits at (6, 6) of the 612x412 bitmap; its shrunk shape
// covers [10, 602) x [10, 402).
TEST(ShadowBitmap, MainWindowKernelValuesByHand) {
    Canvas canvas = RenderShadow({600, 400}, {}, kMainShadow);
    struct Case {
        int x;
        int y;
        int alpha;
    };
    const Case cases[] = {
        {306, 206, 20},  // the middle
        {10, 206, 20},   // the shrunk shape's edge
        {9, 206, 18},    // d = 1: 20 * 10 / 11 = 18.18
        {6, 206, 13},    // the window's edge, d = 4: 20 * 7 / 11 = 12.73
        {5, 206, 11},    // d = 5: 20 * 6 / 11 = 10.91
        {0, 206, 2},     // d = 10 = R: 20 / 11 = 1.82
        {306, 0, 2},     // the same from the top
        {611, 206, 2},   // and from the right: d = 611 - 601
        {7, 7, 12},      // d = sqrt(18) = 4.243: 20 * (1 - 4.243 / 11) = 12.29
        {3, 3, 2},       // d = sqrt(98) = 9.90: 20 * (1 - 9.90 / 11) = 2.0
        {2, 3, 0},       // d = sqrt(113) > R
        {0, 0, 0},       // d = sqrt(200) > R
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Alpha(canvas, c.x, c.y), c.alpha) << c.x << "," << c.y;
    }
    // Colour #26003B76 is red 0x76, green 0x3B, blue 0: at alpha 20,
    // red 118 * 20 / 255 = 9.25, green 59 * 20 / 255 = 4.63, blue 0.
    EXPECT_EQ(canvas.Pixel(306, 206), 0x14090500u);
    // At alpha 2: red 118 * 2 / 255 = 0.93, green 59 * 2 / 255 = 0.46.
    EXPECT_EQ(canvas.Pixel(0, 206), 0x02010000u);
}

// Sharpness below the size: r0 = 10 - 4 = 6 pixels of full darkness reach out
// from the unshrunk shape before the edge softens over R - r0 = 4 pixels.
TEST(ShadowBitmap, SharpnessBelowSizeKeepsAFullBandOutside) {
    Canvas canvas = RenderShadow({100, 50}, {}, MakeParams(10, 4, 200));
    ASSERT_EQ(canvas.Width(), 120);
    struct Case {
        int x;
        int y;
        int alpha;
    };
    const Case cases[] = {
        {10, 35, 200},  // the window's edge
        {5, 35, 200},   // d = 5 < r0
        {4, 35, 200},   // d = 6 = r0: 200 * (1 - 0 / 5)
        {3, 35, 160},   // d = 7: 200 * (1 - 1 / 5)
        {0, 35, 40},    // d = 10: 200 * (1 - 4 / 5)
        {7, 7, 200},    // d = sqrt(18) = 4.24 < r0
        {3, 3, 44},     // d = sqrt(98) = 9.90: 200 * (1 - 3.90 / 5) = 44.0
        {2, 2, 0},      // d = sqrt(128) > R
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Alpha(canvas, c.x, c.y), c.alpha) << c.x << "," << c.y;
    }
}

// Size -4 pulls the shadow 4 pixels in under a 40x30 window: the bitmap is
// 32x22, the shape shrinks by 3 - (-4) = 7 and R = 3, so the shrunk shape
// covers [3, 29) x [3, 19) of the bitmap and the soft edge fills the rest.
TEST(ShadowBitmap, NegativeSizeShrinksTheShadowUnderTheWindow) {
    Canvas canvas = RenderShadow({40, 30}, {}, MakeParams(-4, 3, 100));
    ASSERT_EQ(canvas.Width(), 32);
    ASSERT_EQ(canvas.Height(), 22);
    EXPECT_EQ(Alpha(canvas, 16, 11), 100);
    EXPECT_EQ(Alpha(canvas, 3, 11), 100);
    EXPECT_EQ(Alpha(canvas, 2, 11), 75);  // d = 1: 100 * (1 - 1 / 4)
    EXPECT_EQ(Alpha(canvas, 0, 11), 25);  // d = 3: 100 * (1 - 3 / 4)
    EXPECT_EQ(Alpha(canvas, 1, 1), 29);   // d = sqrt(8) = 2.83: 100 * (1 - 2.83 / 4) = 29.3
    EXPECT_EQ(Alpha(canvas, 0, 0), 0);    // d = sqrt(18) > R
}

// For a window without round corners the shrunk shape is a box, whose
// distance from any pixel centre is easy to state; every pixel must carry
// K of that distance. A box shrunk to nothing casts no shadow.
void ExpectRectangleShadow(CSize window, const CShadowParams& params) {
    Canvas canvas = RenderShadow(window, {}, params);
    int size = params.Size();
    int sharpness = params.Sharpness();
    int reach = std::max(size, sharpness);
    int r0 = std::max(size - sharpness, 0);
    int k = std::max(sharpness - size, 0);
    CRect box{size + k, size + k, size + window.cx - k, size + window.cy - k};
    ASSERT_EQ(canvas.Width(), window.cx + 2 * size);
    ASSERT_EQ(canvas.Height(), window.cy + 2 * size);
    int wrong = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            int dx = std::max({box.left - x, 0, x - (box.right - 1)});
            int dy = std::max({box.top - y, 0, y - (box.bottom - 1)});
            double d = std::sqrt(double(dx * dx + dy * dy));
            double k_d = box.IsEmpty() || d > reach ? 0.0
                         : d < r0                   ? params.Darkness()
                                  : params.Darkness() * (1.0 - (d - r0) / (sharpness + 1));
            int expected = static_cast<int>(std::floor(k_d + 0.5));
            if (Alpha(canvas, x, y) != expected && ++wrong <= 5) {
                ADD_FAILURE() << x << "," << y << ": alpha " << Alpha(canvas, x, y) << ", expected "
                              << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ShadowBitmap, RectangleWindowsMatchTheKernelEverywhere) {
    struct Case {
        const char* name;
        CSize window;
        CShadowParams params;
    };
    const Case cases[] = {
        {"main window", {600, 400}, kMainShadow},
        {"message box", {400, 200}, kMessageShadow},
        {"defaults", {60, 40}, CShadowParams{}},
        {"sharpness below size", {50, 30}, MakeParams(10, 4, 200)},
        {"sharpness equals size", {50, 30}, MakeParams(7, 7, 90)},
        {"no soft edge", {20, 10}, MakeParams(3, 0, 255)},
        {"negative size", {40, 30}, MakeParams(-4, 3, 100)},
        {"shrunk to nothing", {12, 30}, MakeParams(2, 9, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRectangleShadow(c.window, c.params);
    }
}

// What any sound shadow of a symmetric window must show.
void ExpectSoftSymmetricShadow(const Canvas& canvas, const CShadowParams& params) {
    int width = canvas.Width();
    int height = canvas.Height();
    int wrong = 0;
    auto check = [&](bool ok, const char* what, int x, int y) {
        if (!ok && ++wrong <= 5) ADD_FAILURE() << what << " at " << x << "," << y;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = canvas.Pixel(x, y);
            check(pixel == canvas.Pixel(width - 1 - x, y), "left/right", x, y);
            check(pixel == canvas.Pixel(x, height - 1 - y), "top/bottom", x, y);
            check(int(pixel >> 24) <= params.Darkness(), "too dark", x, y);
            // Lighter towards the outside, in the top-left quarter and so
            // by symmetry everywhere.
            if (x > 0 && 2 * x <= width) {
                check(Alpha(canvas, x - 1, y) <= Alpha(canvas, x, y), "x falls", x, y);
            }
            if (y > 0 && 2 * y <= height) {
                check(Alpha(canvas, x, y - 1) <= Alpha(canvas, x, y), "y falls", x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ShadowBitmap, SkinShadowsAreSoftAndSymmetric) {
    struct Case {
        const char* name;
        CSize window;
        CSize roundCorner;
        CShadowParams params;
    };
    const Case cases[] = {
        {"main window", {600, 400}, {}, kMainShadow},
        {"main window, round 2,2", {600, 400}, {2, 2}, kMainShadow},
        {"main window, round 40,30", {600, 400}, {40, 30}, kMainShadow},
        {"message box", {400, 200}, {}, kMessageShadow},
        {"message box, round 2,2", {400, 200}, {2, 2}, kMessageShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas = RenderShadow(c.window, c.roundCorner, c.params);
        ExpectSoftSymmetricShadow(canvas, c.params);
        int size = c.params.Size();
        int reach = std::max(size, c.params.Sharpness());
        int middleX = canvas.Width() / 2;
        int middleY = canvas.Height() / 2;
        // Full strength well inside the window.
        EXPECT_EQ(Alpha(canvas, middleX, middleY), c.params.Darkness());
        EXPECT_EQ(Alpha(canvas, reach, middleY), c.params.Darkness());
        // The soft edge runs from the shrunk shape out to the bitmap's edge.
        EXPECT_GT(Alpha(canvas, 0, middleY), 0);
        EXPECT_LT(Alpha(canvas, 0, middleY), Alpha(canvas, reach / 2, middleY));
        EXPECT_LT(Alpha(canvas, reach / 2, middleY), c.params.Darkness());
        // A corner is lighter than a straight edge the same distance out,
        // and the bitmap's own corner lies beyond R.
        for (int t = 1; t <= size; ++t) {
            EXPECT_LT(Alpha(canvas, size - t, size - t), Alpha(canvas, size - t, middleY)) << t;
        }
        EXPECT_EQ(Alpha(canvas, 0, 0), 0);
    }
}

// A corner ellipse of 2 by 2 holds the centre of every corner pixel, so the
// skins' round corners give the same shadow as square ones; larger corners
// outlast the shrinking and make the shadow lighter around them, and only
// there.
TEST(ShadowBitmap, RoundCornersLightenOnlyTheCorners) {
    Canvas square = RenderShadow({600, 400}, {}, kMainShadow);
    EXPECT_EQ(RenderShadow({600, 400}, {2, 2}, kMainShadow).Pixels(), square.Pixels());

    Canvas round = RenderShadow({600, 400}, {40, 40}, kMainShadow);
    int lighter = 0;
    for (int y = 0; y < round.Height(); ++y) {
        for (int x = 0; x < round.Width(); ++x) {
            int a = Alpha(round, x, y);
            int b = Alpha(square, x, y);
            ASSERT_LE(a, b) << x << "," << y;
            if (a < b) {
                ++lighter;
                // Corner ellipses of 40 reach 20 pixels along each side of
                // the window (at 6..26 and the mirror images).
                bool nearCornerX = x < 6 + 20 || x >= round.Width() - 6 - 20;
                bool nearCornerY = y < 6 + 20 || y >= round.Height() - 6 - 20;
                EXPECT_TRUE(nearCornerX && nearCornerY) << x << "," << y;
            }
        }
    }
    EXPECT_GT(lighter, 0);
    // Diagonally off the window's corner the round shadow is clearly lighter.
    EXPECT_LT(Alpha(round, 6, 6), Alpha(square, 6, 6));
}

// With r0 = 0 exactly the shrunk shape is at full darkness: the pixels of the
// window's region (InRoundRect of the window's rectangle) whose neighbours
// up to k = 4 rows and columns away are all in the region too.
TEST(ShadowBitmap, RoundWindowShrinksWithinItsRegion) {
    const CSize window{100, 80};
    const CRect rect{0, 0, window.cx, window.cy};
    const int k = 4;
    const int size = kMainShadow.Size();
    Canvas canvas = RenderShadow(window, {40, 30}, kMainShadow);
    int wrong = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            bool kept = true;
            for (int j = -k; j <= k && kept; ++j) {
                for (int i = -k; i <= k && kept; ++i) {
                    kept = InRoundRect(rect, 40, 30, x - size + i, y - size + j);
                }
            }
            bool full = Alpha(canvas, x, y) == kMainShadow.Darkness();
            if (full != kept && ++wrong <= 5) {
                ADD_FAILURE() << x << "," << y << (kept ? " should" : " should not") << " be full";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// ---- an image instead ----

TLoadedImage ThreeByThree() {
    TLoadedImage image;
    image.width = 3;
    image.height = 3;
    for (uint32_t i = 1; i <= 9; ++i) image.pixels.push_back(0x80000000u | i);
    return image;
}

TEST(ShadowBitmap, ImageIsDrawnAsANineGridOverTheWholeBitmap) {
    TLoadedImage image = ThreeByThree();
    CShadowParams params = MakeParams(2, 5, 150);
    params.SetImage(L"shadow.png");
    params.SetImageCorner({1, 1, 1, 1});
    Canvas canvas = RenderShadow({5, 4}, {}, params, &image);
    ASSERT_EQ(canvas.Width(), 9);
    ASSERT_EQ(canvas.Height(), 8);
    Canvas expected(9, 8);
    ImagePlacement placement;
    placement.dest = {0, 0, 9, 8};
    placement.corner = {1, 1, 1, 1};
    expected.DrawImage(image, placement);
    EXPECT_EQ(canvas.Pixels(), expected.Pixels());
    // Corners keep their pixel; the middle is the image's, not the darkness.
    EXPECT_EQ(canvas.Pixel(0, 0), 0x80000001u);
    EXPECT_EQ(canvas.Pixel(8, 7), 0x80000009u);
    EXPECT_EQ(canvas.Pixel(4, 4), 0x80000005u);

    // The hole: the window at (2, 2)-(7, 6) deflated by 1,1,1,2 leaves
    // (3, 3)-(6, 4) transparent and the rest as before.
    params.SetHoleOffset({1, 1, 1, 2});
    Canvas holed = RenderShadow({5, 4}, {}, params, &image);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 9; ++x) {
            bool inHole = x >= 3 && x < 6 && y == 3;
            EXPECT_EQ(holed.Pixel(x, y), inHole ? 0u : expected.Pixel(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
