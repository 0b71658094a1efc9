/*
 * Measures and draws single lines of text with GDI, turning them into one grey coverage byte per
 * pixel. Each TextRenderer owns one memory DC behind a mutex; every public method locks it, then
 * calls Select to make the requested font current, creating and caching it on first use, before
 * measuring or drawing. Fonts are cached by face, size, bold and italic and live until the
 * renderer is destroyed, when the DC's original font is put back so that none is deleted while
 * still selected.
 */
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/TextRender.h"
#include "platform/win32/GdiFont.h"

namespace platform {
namespace {

// The character a face must draw to be accepted: 中.
constexpr wchar_t kProbeChar = 0x4E2D;

struct OpenFont {
    HFONT handle = nullptr;
    FontMetrics metrics;
    std::wstring family;
};

// Grey antialiasing only: the toolkit blends one coverage value per pixel.
HFONT CreateFace(const FontSpec& spec, BYTE charset) {
    return CreateGdiFont(
        {spec.face, spec.size, spec.bold, spec.italic, false, charset, ANTIALIASED_QUALITY});
}

bool DrawsProbeChar(HDC dc) {
    // With GGI_MARK_NONEXISTING_GLYPHS a missing glyph comes back as 0xFFFF, so success needs both
    // one converted character and a real glyph.
    WORD glyph = 0xFFFF;
    return GetGlyphIndicesW(dc, &kProbeChar, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
           glyph != 0xFFFF;
}

}  // namespace

struct TextRenderer::Impl {
    std::mutex mutex;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ originalFont = GetCurrentObject(dc, OBJ_FONT);
    // The key leaves out the character set, so each entry holds whichever face was finally kept,
    // the fallback included.
    std::map<std::tuple<std::wstring, int, bool, bool>, OpenFont> fonts;

    ~Impl() {
        SelectObject(dc, originalFont);
        for (auto& [key, font] : fonts) {
            if (font.handle) DeleteObject(font.handle);
        }
        DeleteDC(dc);
    }

    // Opens the font and selects it into the DC.
    OpenFont& Select(const FontSpec& spec) {
        auto key = std::make_tuple(spec.face, spec.size, spec.bold, spec.italic);
        auto found = fonts.find(key);
        if (found != fonts.end()) {
            SelectObject(dc, found->second.handle);
            return found->second;
        }
        // Elements of a std::map keep their address when more are inserted, so the returned
        // reference stays valid.
        OpenFont& font = fonts[key];
        font.handle = CreateFace(spec, DEFAULT_CHARSET);
        SelectObject(dc, font.handle);
        if (!DrawsProbeChar(dc)) {
            // The face is missing or has no CJK glyphs: asking for the Chinese
            // character set makes the font mapper pick one that has.
            SelectObject(dc, originalFont);
            // A font is deselected before deletion, since GDI must not delete an object still
            // selected into a DC.
            DeleteObject(font.handle);
            font.handle = CreateFace(spec, GB2312_CHARSET);
            SelectObject(dc, font.handle);
        }
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // tmHeight is ascent plus descent, in pixels.
        font.metrics = {int(metrics.tmHeight), int(metrics.tmAscent), int(metrics.tmDescent)};
        wchar_t family[LF_FACESIZE] = {};
        int length = GetTextFaceW(dc, LF_FACESIZE, family);
        // The count includes the terminating null, hence the minus one; a failed call returns 0
        // and the max keeps the length at zero.
        font.family.assign(family, std::max(length - 1, 0));
        return font;
    }

    int Extent(std::wstring_view line) {
        SIZE size{};
        if (line.empty() || !GetTextExtentPoint32W(dc, line.data(), int(line.size()), &size))
            return 0;
        return size.cx;
    }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}

TextRenderer::~TextRenderer() = default;

FontMetrics TextRenderer::Metrics(const FontSpec& font) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Select(font).metrics;
}

std::wstring TextRenderer::ResolvedFamily(const FontSpec& font) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Select(font).family;
}

int TextRenderer::MeasureLine(const FontSpec& font, std::wstring_view line) {
    std::lock_guard lock(impl_->mutex);
    impl_->Select(font);
    return impl_->Extent(line);
}

TextCoverage TextRenderer::RenderLine(const FontSpec& font, std::wstring_view line, int maxWidth) {
    std::lock_guard lock(impl_->mutex);
    HDC dc = impl_->dc;
    const FontMetrics& metrics = impl_->Select(font).metrics;
    TextCoverage coverage;
    if (line.empty()) return coverage;
    // The characters that fit, and the one cut by the limit.
    int fit = 0;
    SIZE size{};
    if (GetTextExtentExPointW(dc, line.data(), int(line.size()), std::max(maxWidth, 0), &fit,
                              nullptr, &size)) {
        // fit counts the characters wholly inside maxWidth; one more is kept so the cut character
        // is drawn in part: 30-pixel characters with a 100-pixel limit give fit 3 and count 4. A
        // kept high surrogate pulls in its low half. If the call fails, the whole line is drawn.
        size_t count = std::min(line.size(), size_t(fit) + 1);
        if (count < line.size() && IS_HIGH_SURROGATE(line[count - 1])) ++count;
        line = line.substr(0, count);
    }
    // Room on both sides for italic overhang and glyphs reaching past their
    // advance.
    int margin = metrics.height / 2 + 2;
    // A 20-pixel-high font gives a margin of 12, so a 100-pixel line makes a 124-pixel-wide
    // bitmap.
    int width = impl_->Extent(line) + 2 * margin;
    int height = std::max(metrics.height, 1);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return coverage;
    // Pixels the text never touches read as zero coverage.
    std::memset(bits, 0, size_t(width) * height * 4);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // White on black: any colour channel is the coverage.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutW(dc, margin, 0, line.data(), int(line.size()));
    // GDI may batch drawing; the flush makes sure it has reached the bits before they are read.
    GdiFlush();
    // The bitmap starts margin pixels left of the pen position, which the negative left records.
    coverage.left = -margin;
    coverage.width = width;
    coverage.height = height;
    coverage.bytes.resize(size_t(width) * height);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < coverage.bytes.size(); ++i) {
        // A 32-bit BI_RGB pixel read as uint32 is 0x00RRGGBB, so shifting by 8 takes green.
        coverage.bytes[i] = static_cast<uint8_t>((pixels[i] >> 8) & 0xFF);
    }
    // The previous bitmap is selected back before the DIB section is deleted.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    return coverage;
}

}  // namespace platform
