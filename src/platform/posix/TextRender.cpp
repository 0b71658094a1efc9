#include "platform/TextRender.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <future>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "platform/Text.h"

namespace platform {
namespace {

// The character a face must draw to be accepted: 中.
constexpr FcChar32 kProbeChar = 0x4E2D;
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

struct FontFile {
    std::string path;
    int index = 0;
    std::wstring family;
};

bool HasProbeChar(FcPattern* font) {
    FcCharSet* chars = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch &&
           FcCharSetHasChar(chars, kProbeChar);
}

FontFile FileOf(FcPattern* font) {
    FontFile file;
    FcChar8* text = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &text) == FcResultMatch)
        file.path = reinterpret_cast<const char*>(text);
    if (FcPatternGetString(font, FC_FAMILY, 0, &text) == FcResultMatch)
        file.family = FromUtf8(reinterpret_cast<const char*>(text));
    FcPatternGetInteger(font, FC_INDEX, 0, &file.index);
    return file;
}

// The face fontconfig picks for the family in Simplified Chinese; when that one
// cannot draw 中, the closest one that can.
FontFile FindFontFile(FcConfig* config, const std::wstring& face, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    std::string family = ToUtf8(face);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FontFile file;
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        if (HasProbeChar(match)) file = FileOf(match);
        FcPatternDestroy(match);
    }
    if (file.path.empty()) {
        if (FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
            for (int i = 0; i < sorted->nfont && file.path.empty(); ++i) {
                if (HasProbeChar(sorted->fonts[i])) file = FileOf(sorted->fonts[i]);
            }
            FcFontSetDestroy(sorted);
        }
    }
    FcPatternDestroy(pattern);
    return file;
}

int RoundPixels(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

// A glyph as lines use it, made once per font: measuring, laying out and
// every repaint after the first take it from here instead of FreeType.
struct CachedGlyph {
    FT_Pos advance = 0;  // 26.6 pixels
    int left = 0;        // of the bitmap, from the pen
    int top = 0;         // of the bitmap, above the baseline
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // width * rows, top row first
};

// A font shares its face with every other size and style drawn from the same
// file, and has a size of its own: the hinter prepares a face once, which
// costs as much as drawing a whole line.
struct OpenFont {
    FT_Face face = nullptr;  // owned by the renderer's faces
    FT_Size size = nullptr;  // owned by the face
    std::wstring family;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    FontMetrics metrics;
    std::unordered_map<wchar_t, CachedGlyph> glyphs;
};

// The line metrics GDI reports for the same face: the Windows ascent and
// descent of the OS/2 table, so that lines are as high on both targets.
FontMetrics MetricsOf(FT_Face face, int size) {
    FontMetrics metrics;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    int units = face->units_per_EM;
    if (os2 && units > 0 && os2->usWinAscent + os2->usWinDescent > 0) {
        metrics.ascent = (os2->usWinAscent * size + units / 2) / units;
        metrics.descent = (os2->usWinDescent * size + units / 2) / units;
    } else {
        metrics.ascent = RoundPixels(face->size->metrics.ascender);
        metrics.descent = RoundPixels(-face->size->metrics.descender);
    }
    metrics.height = metrics.ascent + metrics.descent;
    return metrics;
}

}  // namespace

struct TextRenderer::Impl {
    std::mutex mutex;
    // A configuration of our own rather than the library's global one, so
    // that everything fontconfig loads for us is released with us. Reading it
    // is most of what a first frame costs, so it is read on a thread of its
    // own from the moment the renderer exists; the first font waits for it.
    std::future<FcConfig*> pendingConfig = std::async(std::launch::async, FcInitLoadConfigAndFonts);
    FcConfig* config = nullptr;
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> faces;  // by file and index in it
    std::map<std::tuple<std::wstring, int, bool, bool>, OpenFont> fonts;

    Impl() { FT_Init_FreeType(&library); }
    ~Impl() {
        // Each face takes its sizes with it.
        for (auto& [file, face] : faces) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        if (FcConfig* loaded = Config()) FcConfigDestroy(loaded);
    }

    FcConfig* Config() {
        if (pendingConfig.valid()) config = pendingConfig.get();
        return config;
    }

    OpenFont& Open(const FontSpec& spec) {
        auto key = std::make_tuple(spec.face, spec.size, spec.bold, spec.italic);
        auto found = fonts.find(key);
        if (found != fonts.end()) return found->second;
        OpenFont& font = fonts[key];
        FontFile file = FindFontFile(Config(), spec.face, spec.bold, spec.italic);
        FT_Face face = Face(file);
        if (!face || FT_New_Size(face, &font.size) != 0) return font;
        font.face = face;
        FT_Activate_Size(font.size);
        FT_Set_Pixel_Sizes(font.face, 0, std::max(spec.size, 1));
        font.family = file.family;
        // What the face itself is: fontconfig reports the style it was asked
        // for when its rules would synthesise it.
        font.syntheticBold = spec.bold && !(font.face->style_flags & FT_STYLE_FLAG_BOLD);
        font.syntheticItalic = spec.italic && !(font.face->style_flags & FT_STYLE_FLAG_ITALIC);
        font.metrics = MetricsOf(font.face, spec.size);
        return font;
    }

    // The face of the file, opened on first use; null when it cannot be.
    FT_Face Face(const FontFile& file) {
        if (!library || file.path.empty()) return nullptr;
        auto key = std::make_pair(file.path, file.index);
        auto found = faces.find(key);
        if (found != faces.end()) return found->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
        return faces[key] = face;
    }

    // Loads the glyph of c into the face's slot, with the synthetic styles;
    // false when the face cannot draw it.
    static bool Load(OpenFont& font, wchar_t c) {
        // Control characters take no room, as line breaks in a single line.
        if (c < 0x20) return false;
        FT_UInt index = FT_Get_Char_Index(font.face, static_cast<FT_ULong>(c));
        FT_Activate_Size(font.size);
        if (FT_Load_Glyph(font.face, index, kLoadFlags) != 0) return false;
        if (font.syntheticBold) FT_GlyphSlot_Embolden(font.face->glyph);
        if (font.syntheticItalic) FT_GlyphSlot_Oblique(font.face->glyph);
        return true;
    }

    static const CachedGlyph& Glyph(OpenFont& font, wchar_t c) {
        auto found = font.glyphs.find(c);
        if (found != font.glyphs.end()) return found->second;
        CachedGlyph glyph;
        if (Load(font, c)) {
            FT_GlyphSlot slot = font.face->glyph;
            glyph.advance = slot->advance.x;
            const FT_Bitmap& bitmap = slot->bitmap;
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && bitmap.rows > 0 &&
                bitmap.width > 0) {
                glyph.left = slot->bitmap_left;
                glyph.top = slot->bitmap_top;
                glyph.width = static_cast<int>(bitmap.width);
                glyph.rows = static_cast<int>(bitmap.rows);
                glyph.coverage.resize(size_t(glyph.width) * glyph.rows);
                for (int row = 0; row < glyph.rows; ++row) {
                    std::copy_n(bitmap.buffer + ptrdiff_t(row) * bitmap.pitch, glyph.width,
                                glyph.coverage.begin() + ptrdiff_t(row) * glyph.width);
                }
            }
        }
        return font.glyphs.emplace(c, std::move(glyph)).first->second;
    }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}

TextRenderer::~TextRenderer() = default;

FontMetrics TextRenderer::Metrics(const FontSpec& font) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Open(font).metrics;
}

std::wstring TextRenderer::ResolvedFamily(const FontSpec& font) {
    std::lock_guard lock(impl_->mutex);
    return impl_->Open(font).family;
}

int TextRenderer::MeasureLine(const FontSpec& spec, std::wstring_view line) {
    std::lock_guard lock(impl_->mutex);
    OpenFont& font = impl_->Open(spec);
    if (!font.face) return 0;
    FT_Pos pen = 0;
    for (wchar_t c : line) pen += Impl::Glyph(font, c).advance;
    return RoundPixels(pen);
}

TextCoverage TextRenderer::RenderLine(const FontSpec& spec, std::wstring_view line, int maxWidth) {
    std::lock_guard lock(impl_->mutex);
    OpenFont& font = impl_->Open(spec);
    TextCoverage coverage;
    if (!font.face) return coverage;
    struct Placed {
        int left;  // of the bitmap on the line
        int top;
        const CachedGlyph* glyph;
    };
    std::vector<Placed> placed;
    FT_Pos pen = 0;
    for (wchar_t c : line) {
        if (RoundPixels(pen) > maxWidth) break;
        const CachedGlyph& glyph = Impl::Glyph(font, c);
        if (!glyph.coverage.empty()) {
            placed.push_back(
                {RoundPixels(pen) + glyph.left, font.metrics.ascent - glyph.top, &glyph});
        }
        pen += glyph.advance;
    }
    if (placed.empty()) return coverage;
    int left = placed.front().left;
    int top = placed.front().top;
    int right = left;
    int bottom = top;
    for (const Placed& p : placed) {
        left = std::min(left, p.left);
        top = std::min(top, p.top);
        right = std::max(right, p.left + p.glyph->width);
        bottom = std::max(bottom, p.top + p.glyph->rows);
    }
    coverage.left = left;
    coverage.top = top;
    coverage.width = right - left;
    coverage.height = bottom - top;
    coverage.bytes.assign(size_t(coverage.width) * coverage.height, 0);
    for (const Placed& p : placed) {
        const CachedGlyph& glyph = *p.glyph;
        for (int row = 0; row < glyph.rows; ++row) {
            const uint8_t* source = &glyph.coverage[size_t(row) * glyph.width];
            uint8_t* target =
                &coverage.bytes[size_t(p.top - top + row) * coverage.width + (p.left - left)];
            // Neighbouring glyphs may overlap at their antialiased edges.
            for (int x = 0; x < glyph.width; ++x) target[x] = std::max(target[x], source[x]);
        }
    }
    return coverage;
}

}  // namespace platform
