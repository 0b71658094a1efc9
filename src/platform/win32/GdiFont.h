#pragma once
// The GDI font the toolkit asks for: character height -size pixels (like the
// skins' font sizes), weight, slant and underline, in the given character set
// and quality. Shared by the text renderer and the native edit box.
#include <windows.h>

#include <string>

namespace platform {

struct GdiFontRequest {
    std::wstring face;
    int size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    BYTE charset = DEFAULT_CHARSET;
    BYTE quality = DEFAULT_QUALITY;
};

HFONT CreateGdiFont(const GdiFontRequest& request);

}  // namespace platform
