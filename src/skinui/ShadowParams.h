#pragma once
// What a window's shadow looks like: the soft dark edge a separate layered
// window draws around (and under) the window. The skin sets it through the
// window's custom attributes; every value has a range, and a value outside it
// is ignored so that the one before stays.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "skinui/Geometry.h"

namespace SkinUI {

class CShadowParams {
public:
    static constexpr int kMaxSize = 20;  // size and each offset lie in -20..20
    static constexpr int kMaxSharpness = 20;
    static constexpr int kMaxDarkness = 255;

    // How far the shadow reaches beyond each side of the window; negative
    // pulls it in under the window.
    int Size() const { return size_; }
    // The width of the soft edge.
    int Sharpness() const { return sharpness_; }
    // The alpha where the shadow is at full strength.
    int Darkness() const { return darkness_; }
    // Where the shadow sits relative to the window.
    CSize Position() const { return position_; }
    // A GDI colour value, 0x00BBGGRR.
    uint32_t ColorRef() const { return colorRef_; }
    // The colour as 0xFFRRGGBB, as the canvas takes colours.
    uint32_t OpaqueArgb() const;

    // An image drawn as a nine-grid instead of the computed shadow.
    const std::wstring& Image() const { return image_; }
    const CRect& ImageCorner() const { return imageCorner_; }
    // Margins inside the window's rectangle: the part of the image under them
    // stays transparent. Without them the image covers the whole shadow.
    const std::optional<CRect>& HoleOffset() const { return holeOffset_; }

    // Each returns false and keeps the value before when the new one is out
    // of range.
    bool SetSize(int size);
    bool SetSharpness(int sharpness);
    bool SetDarkness(int darkness);
    // Both offsets in range, or no change.
    bool SetPosition(CSize position);
    // The top byte is not part of a GDI colour and is dropped.
    void SetColorRef(uint32_t colorRef) { colorRef_ = colorRef & 0xFFFFFF; }
    void SetImage(std::wstring image) { image_ = std::move(image); }
    void SetImageCorner(const CRect& corner) { imageCorner_ = corner; }
    void SetHoleOffset(const CRect& offset) { holeOffset_ = offset; }

private:
    int size_ = 0;
    int sharpness_ = 5;
    int darkness_ = 150;
    CSize position_{5, 5};
    uint32_t colorRef_ = 0;
    std::wstring image_;
    CRect imageCorner_;
    std::optional<CRect> holeOffset_;
};

// One custom attribute of the window by name; null when the skin leaves it out.
using WindowAttributeLookup = std::function<const std::wstring*(const std::wstring& name)>;

// Whether the window has a shadow: "showshadow" is "true" in any case. Only
// then are the other shadow attributes read into params: "shadowimage",
// "shadowcorner" and "shadowholeoffset" (l,t,r,b), "shadowsize",
// "shadowsharpness", "shadowdarkness", "shadowposition" (x,y) and
// "shadowcolor" (optional "#", hexadecimal GDI colour).
bool ReadShadowSettings(const WindowAttributeLookup& lookup, CShadowParams& params);

// Where the shadow window goes for a window at windowRect: shifted by the
// position, grown by the size on each side. Its size is the shadow bitmap's.
CRect ShadowWindowRect(const CRect& windowRect, const CShadowParams& params);

}  // namespace SkinUI
