/*
 * Builds a GDI font from a GdiFontRequest by filling a LOGFONTW and handing it to
 * CreateFontIndirectW; the caller owns the returned font.
 */
#include "platform/win32/GdiFont.h"

#include <algorithm>

namespace platform {

HFONT CreateGdiFont(const GdiFontRequest& request) {
    LOGFONTW font{};
    // A negative height asks for character height, not cell height; sizes below 1 become 1, so
    // size 0 gives -1.
    font.lfHeight = -std::max(request.size, 1);
    font.lfWeight = request.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = request.italic;
    font.lfUnderline = request.underline;
    font.lfCharSet = request.charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = request.quality;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    // At most 31 characters are copied; the zeroed struct supplies the terminating NUL that copy
    // does not write.
    request.face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

}  // namespace platform
