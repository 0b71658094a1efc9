#pragma once
// Text from the system's fonts: metrics, the advance width of one line and the
// line's glyphs as 8-bit coverage, which the toolkit blends itself so that both
// targets share the pixel arithmetic. Win32 uses GDI; elsewhere FreeType with
// fontconfig. Every face resolves to one that has CJK glyphs (the installer's
// text is Chinese): a face that is missing or lacks them is replaced by an
// installed CJK face.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FontSpec {
    std::wstring face;
    int size = 12;  // character height in pixels, without the line's leading
    bool bold = false;
    bool italic = false;
};

struct FontMetrics {
    int height = 0;  // ascent + descent: the height of one line
    int ascent = 0;  // from the top of the line to the baseline
    int descent = 0;
};

// The coverage of one line, one byte per pixel (0 none, 255 full), rows top
// to bottom. (left, top) is the position of its first pixel relative to the
// line's origin: where the pen starts, at the top of the line.
struct TextCoverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

// Fonts are opened on first use and kept. One renderer may be shared by
// threads; calls are serialised.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    FontMetrics Metrics(const FontSpec& font);
    // The advance width of the line; line breaks are not interpreted.
    int MeasureLine(const FontSpec& font, std::wstring_view line);
    // Glyphs whose pen position lies beyond maxWidth are left out, so that a
    // long line costs no more than the part that can be seen.
    TextCoverage RenderLine(const FontSpec& font, std::wstring_view line, int maxWidth);
    // The family name the face resolved to.
    std::wstring ResolvedFamily(const FontSpec& font);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
