#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/TextRender.h"

// The system's renderer with the skins' face. These tests need a CJK face
// installed (WenQuanYi Micro Hei, from scripts/setup), and under Wine the
// prefix's replacement of "微软雅黑" by it (scripts/test).
namespace {

using platform::FontSpec;
using platform::TextCoverage;

const std::wstring kSkinFace = L"微软雅黑";

// The rectangle around the pixels with any coverage, relative to the line's
// origin; empty when there are none.
struct Ink {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    long total = 0;  // sum of the coverage
    bool Empty() const { return right <= left; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

Ink InkOf(const TextCoverage& coverage) {
    Ink ink;
    bool found = false;
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            uint8_t k = coverage.bytes[size_t(y) * coverage.width + x];
            if (k == 0) continue;
            ink.total += k;
            int px = coverage.left + x;
            int py = coverage.top + y;
            if (!found) ink = {px, py, px + 1, py + 1, ink.total};
            found = true;
            ink.left = std::min(ink.left, px);
            ink.top = std::min(ink.top, py);
            ink.right = std::max(ink.right, px + 1);
            ink.bottom = std::max(ink.bottom, py + 1);
        }
    }
    return ink;
}

// The coverage of the ink alone, so that two renderings compare by shape.
std::vector<uint8_t> InkBytes(const TextCoverage& coverage) {
    Ink ink = InkOf(coverage);
    std::vector<uint8_t> bytes;
    for (int y = ink.top; y < ink.bottom; ++y) {
        for (int x = ink.left; x < ink.right; ++x) {
            bytes.push_back(
                coverage.bytes[size_t(y - coverage.top) * coverage.width + (x - coverage.left)]);
        }
    }
    return bytes;
}

TEST(TextRender, FacesResolveToOneThatDrawsChinese) {
    platform::TextRenderer renderer;
    // The skins' face, and one that has no CJK glyphs where it exists at all.
    for (const std::wstring& face : {kSkinFace, std::wstring(L"Tahoma")}) {
        FontSpec font{face, 20};
        SCOPED_TRACE(platform::ToUtf8(face) + " resolved to " +
                     platform::ToUtf8(renderer.ResolvedFamily(font)));
        // Ideographs are one em wide.
        EXPECT_NEAR(renderer.MeasureLine(font, L"中文"), 40, 2);
        TextCoverage zhong = renderer.RenderLine(font, L"中", 100);
        TextCoverage wen = renderer.RenderLine(font, L"文", 100);
        ASSERT_FALSE(InkOf(zhong).Empty());
        ASSERT_FALSE(InkOf(wen).Empty());
        // Real glyphs differ; the boxes of a face without them would not.
        EXPECT_NE(InkBytes(zhong), InkBytes(wen));
    }
}

TEST(TextRender, LatinTextIsProportionalAndAntialiased) {
    platform::TextRenderer renderer;
    FontSpec font{kSkinFace, 20};
    EXPECT_LT(renderer.MeasureLine(font, L"iiii") * 2, renderer.MeasureLine(font, L"WWWW"));
    EXPECT_EQ(renderer.MeasureLine(font, L""), 0);
    TextCoverage text = renderer.RenderLine(font, L"Quillmark", 1000);
    Ink ink = InkOf(text);
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.Width(), renderer.MeasureLine(font, L"Quillmark"), 4);
    // Grey edges, not only on and off pixels.
    bool grey = std::any_of(text.bytes.begin(), text.bytes.end(),
                            [](uint8_t k) { return k > 0 && k < 255; });
    EXPECT_TRUE(grey);
}

TEST(TextRender, HonoursTheSize) {
    platform::TextRenderer renderer;
    for (int size : {12, 14, 22, 40}) {
        SCOPED_TRACE(size);
        FontSpec font{kSkinFace, size};
        platform::FontMetrics metrics = renderer.Metrics(font);
        // The size is the character height; the line adds the leading.
        EXPECT_GE(metrics.height, size);
        EXPECT_LE(metrics.height, size * 3 / 2);
        EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
        EXPECT_NEAR(renderer.MeasureLine(font, L"中"), size, 1);
        Ink ink = InkOf(renderer.RenderLine(font, L"中", 1000));
        EXPECT_GE(ink.Height(), size * 7 / 10);
        EXPECT_LE(ink.Height(), size + 1);
        // Within the line, whose top is the origin.
        EXPECT_GE(ink.top, 0);
        EXPECT_LE(ink.bottom, metrics.height);
    }
}

TEST(TextRender, BoldIsHeavierAndItalicLeans) {
    platform::TextRenderer renderer;
    FontSpec regular{kSkinFace, 22};
    FontSpec bold = regular;
    bold.bold = true;
    const std::wstring text = L"中文 Quillmark";
    Ink thin = InkOf(renderer.RenderLine(regular, text, 1000));
    Ink heavy = InkOf(renderer.RenderLine(bold, text, 1000));
    EXPECT_GT(heavy.total, thin.total * 11 / 10);
    EXPECT_GE(renderer.MeasureLine(bold, text), renderer.MeasureLine(regular, text));

    // The mean position of the ink of a vertical stroke, in its top and its
    // bottom quarter: upright, they agree; leaning right, the top is right.
    auto lean = [&](const FontSpec& font) {
        TextCoverage coverage = renderer.RenderLine(font, L"l", 100);
        Ink ink = InkOf(coverage);
        auto meanX = [&](int fromRow, int toRow) {
            double weighted = 0, sum = 0;
            for (int y = fromRow; y < toRow; ++y) {
                for (int x = 0; x < coverage.width; ++x) {
                    uint8_t k = coverage.bytes[size_t(y - coverage.top) * coverage.width + x];
                    weighted += double(k) * x;
                    sum += k;
                }
            }
            return sum > 0 ? weighted / sum : 0;
        };
        int quarter = std::max(ink.Height() / 4, 1);
        return meanX(ink.top, ink.top + quarter) - meanX(ink.bottom - quarter, ink.bottom);
    };
    FontSpec italic = regular;
    italic.italic = true;
    EXPECT_NEAR(lean(regular), 0, 1);
    EXPECT_GT(lean(italic), 2);
}

TEST(TextRender, LeavesOutGlyphsBeyondTheLimit) {
    platform::TextRenderer renderer;
    FontSpec font{kSkinFace, 20};
    std::wstring line(2000, L'中');
    TextCoverage cut = renderer.RenderLine(font, line, 50);
    Ink ink = InkOf(cut);
    ASSERT_FALSE(ink.Empty());
    // The glyphs up to 50 pixels and the one the limit cuts.
    EXPECT_GE(ink.right, 50);
    EXPECT_LE(cut.left + cut.width, 50 + 2 * 20 + 4);
}

// Sizes and styles of one face drawn in turns by one renderer come out as
// each does alone.
TEST(TextRender, FontsOfOneFaceDrawnInTurnsKeepTheirOwnSize) {
    const FontSpec fonts[] = {{kSkinFace, 12}, {kSkinFace, 30}, {kSkinFace, 12, true},
                              {kSkinFace, 30, true}, {kSkinFace, 18, false, true}};
    struct Alone {
        platform::FontMetrics metrics;
        std::vector<uint8_t> ink;
        int width;
    };
    std::vector<Alone> alone;
    for (const FontSpec& font : fonts) {
        platform::TextRenderer renderer;
        alone.push_back({renderer.Metrics(font), InkBytes(renderer.RenderLine(font, L"文A", 500)),
                         renderer.MeasureLine(font, L"文A")});
    }
    platform::TextRenderer shared;
    for (const FontSpec& font : fonts) shared.RenderLine(font, L"中", 500);
    for (size_t i = std::size(fonts); i-- > 0;) {
        SCOPED_TRACE(i);
        const FontSpec& font = fonts[i];
        EXPECT_EQ(InkBytes(shared.RenderLine(font, L"文A", 500)), alone[i].ink);
        EXPECT_EQ(shared.MeasureLine(font, L"文A"), alone[i].width);
        EXPECT_EQ(shared.Metrics(font).height, alone[i].metrics.height);
        EXPECT_EQ(shared.Metrics(font).ascent, alone[i].metrics.ascent);
    }
}

}  // namespace
