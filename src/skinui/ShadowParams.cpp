/*
 * Validates shadow settings, reads them from a window's custom attributes and turns them into the
 * shadow window's placement. ReadShadowSettings parses each attribute it finds and passes it
 * through the range-checked setters, so an out-of-range value leaves the earlier one in place.
 * ShadowWindowRect then uses the stored size and position to place the popup, and OpaqueArgb
 * converts the stored colour for the canvas.
 */
#include "skinui/ShadowParams.h"

#include "skinui/ValueSyntax.h"

namespace SkinUI {
namespace {

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

// Reorders the GDI bytes 0x00BBGGRR into 0xFFRRGGBB: for 0x00336699, red is 0x99, green 0x66 and
// blue 0x33, which gives 0xFF996633.
uint32_t CShadowParams::OpaqueArgb() const {
    uint32_t red = colorRef_ & 0xFF;
    uint32_t green = (colorRef_ >> 8) & 0xFF;
    uint32_t blue = (colorRef_ >> 16) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

bool CShadowParams::SetSize(int size) {
    if (!InRange(size, -kMaxSize, kMaxSize)) return false;
    size_ = size;
    return true;
}

bool CShadowParams::SetSharpness(int sharpness) {
    if (!InRange(sharpness, 0, kMaxSharpness)) return false;
    sharpness_ = sharpness;
    return true;
}

bool CShadowParams::SetDarkness(int darkness) {
    if (!InRange(darkness, 0, kMaxDarkness)) return false;
    darkness_ = darkness;
    return true;
}

bool CShadowParams::SetPosition(CSize position) {
    if (!InRange(position.cx, -kMaxSize, kMaxSize) || !InRange(position.cy, -kMaxSize, kMaxSize)) {
        return false;
    }
    position_ = position;
    return true;
}

bool ReadShadowSettings(const WindowAttributeLookup& lookup, CShadowParams& params) {
    const std::wstring* show = lookup(L"showshadow");
    // Without "showshadow" set to "true" nothing else is read, and params keeps whatever it held
    // before.
    if (!show || !EqualsNoCase(*show, L"true")) return false;
    if (const std::wstring* value = lookup(L"shadowimage")) params.SetImage(*value);
    if (const std::wstring* value = lookup(L"shadowcorner")) {
        params.SetImageCorner(ParseRect(*value));
    }
    if (const std::wstring* value = lookup(L"shadowholeoffset")) {
        params.SetHoleOffset(ParseRect(*value));
    }
    // The setters' results are ignored: a "shadowsize" of 30 is rejected and the previous size, 0
    // by default, stays.
    if (const std::wstring* value = lookup(L"shadowsize")) params.SetSize(ParseInt(*value));
    if (const std::wstring* value = lookup(L"shadowsharpness")) {
        params.SetSharpness(ParseInt(*value));
    }
    if (const std::wstring* value = lookup(L"shadowdarkness")) {
        params.SetDarkness(ParseInt(*value));
    }
    if (const std::wstring* value = lookup(L"shadowposition")) {
        params.SetPosition(ParseSize(*value));
    }
    if (const std::wstring* value = lookup(L"shadowcolor")) {
        params.SetColorRef(ParseColor(*value));
    }
    return true;
}

CRect ShadowWindowRect(const CRect& windowRect, const CShadowParams& params) {
    int size = params.Size();
    CSize position = params.Position();
    // Deflating by negative margins grows the rectangle: window (100,100,300,200) with position
    // (5,5) and size 10 becomes (105,105,305,205), then (95,95,315,215), which is 220 by 120, the
    // bitmap's size.
    return windowRect.Offset(position.cx, position.cy).Deflate({-size, -size, -size, -size});
}

}  // namespace SkinUI
