/*
 * Implements the software canvas: a width-by-height vector of premultiplied pixels plus a stack of
 * clips, each a box with an optional per-pixel mask shared by pointer. Drawing calls cut their
 * area to the top clip's box, then test the mask row by row through MaskRow or per pixel through
 * Visible; Clear and ClearRect write the pixels directly. DrawImage splits a placement into a
 * nine-grid and hands each part to DrawPart, which maps destination pixels to source pixels and
 * blends them with Over. Each push must be matched by PopClip, and the base clip can never be
 * popped.
 */
#include "skinui/Canvas.h"

#include <algorithm>

namespace SkinUI {
namespace {

// Scales all four channels by factor/255, rounding to nearest. For example, a channel of 200 with
// factor 128 gives (25600 + 127) / 255 = 100.
uint32_t Scale(uint32_t pixel, uint32_t factor) {
    auto channel = [&](int shift) {
        return ((((pixel >> shift) & 0xFF) * factor + 127) / 255) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

// Source-over on premultiplied pixels, channel by channel. For example, with source alpha 128, a
// source channel of 64 over a destination channel of 200 gives 64 + (200 * 127 + 127) / 255 = 64 +
// 100 = 164.
uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t inverse = 255 - (src >> 24);
    // An opaque source hides the destination completely, and an all-zero source leaves it
    // unchanged; both skip the per-channel work.
    if (inverse == 0) return src;
    if (src == 0) return dst;
    auto channel = [&](int shift) {
        uint32_t s = (src >> shift) & 0xFF;
        uint32_t d = (dst >> shift) & 0xFF;
        // The sum is capped at 255, so a source channel larger than its own alpha cannot wrap into
        // the next channel.
        return std::min<uint32_t>(255, s + (d * inverse + 127) / 255) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

// Source position of destination offset i in a run of n taking m source pixels.
int MapOffset(int i, int n, int m, bool tiled) {
    // Tiling wraps the offset; stretching is nearest-neighbour. For example, i = 3, n = 10, m = 4
    // gives 12 / 10 = 1. The 64-bit product keeps i * m from overflowing on large runs.
    return tiled ? i % m : int(int64_t(i) * m / n);
}

// Copies count pixels where the mask, if any, lets them through.
void CopyRow(const uint32_t* from, uint32_t* to, const uint8_t* mask, int count) {
    // With no mask, the whole run is copied at once.
    if (!mask) {
        std::copy_n(from, count, to);
        return;
    }
    // Where the mask byte is zero, the destination pixel is kept.
    for (int i = 0; i < count; ++i) to[i] = mask[i] ? from[i] : to[i];
}

}  // namespace

// cx and cy act as full corner widths: each radius is half of one, capped at half the rectangle's
// size. The pixel centre is compared against the nearest point of the inner rectangle inset by the
// radii, and the distance is normalised by those radii. For example, in (0,0,10,10) with cx = cy =
// 4, pixel (0,0) gives dx = dy = -0.75, a sum of 1.125, so it lies outside. Pixel (1,1) gives a
// sum of 0.125, so it lies inside.
bool InRoundRect(const CRect& rect, int cx, int cy, int x, int y) {
    if (!rect.Contains(x, y)) return false;
    double rx = std::min(cx, rect.Width()) / 2.0;
    double ry = std::min(cy, rect.Height()) / 2.0;
    // A zero radius on either axis means square corners, so any pixel inside the rectangle counts.
    if (rx <= 0 || ry <= 0) return true;
    double px = x + 0.5;
    double py = y + 0.5;
    double centreX = px < rect.left + rx    ? rect.left + rx
                     : px > rect.right - rx ? rect.right - rx
                                            : px;
    double centreY = py < rect.top + ry      ? rect.top + ry
                     : py > rect.bottom - ry ? rect.bottom - ry
                                             : py;
    double dx = (px - centreX) / rx;
    double dy = (py - centreY) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// Negative sizes become zero, giving an empty canvas. The base clip covers the whole canvas with
// no mask and stays at the bottom of the stack.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, 0) {
    clips_.push_back({{0, 0, width_, height_}, nullptr});
}

void Canvas::Clear(uint32_t premultiplied) {
    std::fill(pixels_.begin(), pixels_.end(), premultiplied);
}

bool Canvas::Visible(int x, int y) const {
    const Clip& clip = clips_.back();
    // A pixel is visible only inside the clip box and, when there is a mask, where its byte is
    // non-zero.
    return clip.box.Contains(x, y) && (!clip.mask || (*clip.mask)[Index(x, y)]);
}

void Canvas::Blend(int x, int y, uint32_t premultiplied) {
    if (!Visible(x, y)) return;
    uint32_t& dst = pixels_[Index(x, y)];
    dst = Over(premultiplied, dst);
}

const uint8_t* Canvas::MaskRow(int y) const {
    const Clip& clip = clips_.back();
    // The pointer starts at x = 0 on row y, so callers index it with absolute x values.
    return clip.mask ? clip.mask->data() + Index(0, y) : nullptr;
}

void Canvas::ClearRect(const CRect& rect, uint32_t premultiplied) {
    // Only the canvas bounds limit the area; the clip is ignored.
    const CRect area = rect.Intersect({0, 0, width_, height_});
    for (int y = area.top; y < area.bottom; ++y) {
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(Index(area.left, y)),
                    area.Width(), premultiplied);
    }
}

void Canvas::FillRect(const CRect& rect, uint32_t color) {
    // A colour with zero alpha returns before any work is done. Otherwise the colour is
    // premultiplied once, outside the loops.
    if ((color >> 24) == 0) return;
    uint32_t pixel = Premultiply(color);
    CRect area = rect.Intersect(ClipBox());
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = &pixels_[Index(0, y)];
        const uint8_t* mask = MaskRow(y);
        for (int x = area.left; x < area.right; ++x) {
            if (!mask || mask[x]) row[x] = Over(pixel, row[x]);
        }
    }
}

void Canvas::DrawPart(const TLoadedImage& image, const CRect& dest, const CRect& source,
                      uint8_t fade, bool xtiled, bool ytiled, uint32_t tint) {
    // Empty parts, such as zero-width nine-grid corners, draw nothing.
    if (dest.IsEmpty() || source.IsEmpty()) return;
    CRect area = dest.Intersect(ClipBox());
    if (area.IsEmpty()) return;
    // The source column of each destination column is the same on every row.
    std::vector<int> columns(static_cast<size_t>(area.Width()));
    for (int x = area.left; x < area.right; ++x) {
        columns[x - area.left] =
            source.left + MapOffset(x - dest.left, dest.Width(), source.Width(), xtiled);
    }
    // An opaque image at its own width, as a background is: its pixels take
    // the place of those under it, row by row.
    const bool replaces = !image.hasAlpha && fade == 255 && !tint && source.Width() == dest.Width();
    for (int y = area.top; y < area.bottom; ++y) {
        int sy = source.top + MapOffset(y - dest.top, dest.Height(), source.Height(), ytiled);
        const uint32_t* from = &image.pixels[static_cast<size_t>(sy) * image.width];
        uint32_t* row = &pixels_[Index(0, y)];
        const uint8_t* mask = MaskRow(y);
        if (replaces) {
            CopyRow(from + columns.front(), row + area.left, mask ? mask + area.left : nullptr,
                    area.Width());
            continue;
        }
        for (int x = area.left; x < area.right; ++x) {
            if (mask && !mask[x]) continue;
            uint32_t pixel = from[columns[x - area.left]];
            // A tint replaces the colour: the tint at full alpha is scaled by the source alpha,
            // giving a premultiplied pixel in the tint colour with the image's own alpha.
            if (tint) pixel = Scale(0xFF000000u | tint, pixel >> 24);
            row[x] = Over(fade == 255 ? pixel : Scale(pixel, fade), row[x]);
        }
    }
}

void Canvas::DrawImage(const TLoadedImage& image, const ImagePlacement& placement) {
    CRect bounds{0, 0, image.width, image.height};
    // An empty placement source means the whole image; any other source is cut to the image
    // bounds.
    CRect source = placement.source.IsEmpty() ? bounds : placement.source.Intersect(bounds);
    const CRect& dest = placement.dest;
    if (source.IsEmpty() || dest.IsEmpty()) return;
    // Corners larger than the source or the destination shrink to fit.
    CRect c = placement.corner;
    // Corners are clamped in order, so the right margin gets only what the left margin leaves. For
    // example, with source width 10, destination width 6, left 8 and right 5: left becomes 6 and
    // right becomes 0.
    c.left = std::clamp(c.left, 0, std::min(source.Width(), dest.Width()));
    c.right = std::clamp(c.right, 0, std::min(source.Width(), dest.Width()) - c.left);
    c.top = std::clamp(c.top, 0, std::min(source.Height(), dest.Height()));
    c.bottom = std::clamp(c.bottom, 0, std::min(source.Height(), dest.Height()) - c.top);
    // The four x and four y boundaries split the destination and the source into matching 3x3
    // grids. Corners keep their size, edges stretch along one axis, and only the centre may tile.
    const int dx[4] = {dest.left, dest.left + c.left, dest.right - c.right, dest.right};
    const int dy[4] = {dest.top, dest.top + c.top, dest.bottom - c.bottom, dest.bottom};
    const int sx[4] = {source.left, source.left + c.left, source.right - c.right, source.right};
    const int sy[4] = {source.top, source.top + c.top, source.bottom - c.bottom, source.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            bool centre = row == 1 && col == 1;
            if (centre && placement.hole) continue;
            DrawPart(image, {dx[col], dy[row], dx[col + 1], dy[row + 1]},
                     {sx[col], sy[row], sx[col + 1], sy[row + 1]}, placement.fade,
                     centre && placement.xtiled, centre && placement.ytiled, placement.tint);
        }
    }
}

void Canvas::DrawBorder(const CRect& rect, uint32_t color, const CRect& widths) {
    // The top and bottom strips span the full width, and the side strips fill only the rows
    // between them. FillRect blends, so overlapping strips would draw the corners twice.
    FillRect({rect.left, rect.top, rect.right, rect.top + widths.top}, color);
    FillRect({rect.left, rect.bottom - widths.bottom, rect.right, rect.bottom}, color);
    int top = rect.top + widths.top;
    int bottom = rect.bottom - widths.bottom;
    FillRect({rect.left, top, rect.left + widths.left, bottom}, color);
    FillRect({rect.right - widths.right, top, rect.right, bottom}, color);
}

// Only the single width is used on all sides. The inner rectangle shrinks by width on each side,
// and its corner sizes shrink by twice width, because cx and cy are full corner widths.
void Canvas::DrawRoundBorder(const CRect& rect, uint32_t color, int width, int cx, int cy) {
    if ((color >> 24) == 0 || width <= 0) return;
    uint32_t pixel = Premultiply(color);
    CRect inner = rect.Deflate({width, width, width, width});
    int innerCx = std::max(0, cx - 2 * width);
    int innerCy = std::max(0, cy - 2 * width);
    CRect area = rect.Intersect(ClipBox());
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (InRoundRect(rect, cx, cy, x, y) && !InRoundRect(inner, innerCx, innerCy, x, y)) {
                // Blend checks the clip mask and box for each pixel.
                Blend(x, y, pixel);
            }
        }
    }
}

void Canvas::DrawCoverage(const CRect& dest, std::span<const uint8_t> coverage, uint32_t color) {
    if ((color >> 24) == 0 || dest.IsEmpty()) return;
    // Rows are dest.Width() bytes long and indexed from dest, not from the clipped area. This size
    // check keeps every read inside the span.
    if (coverage.size() < size_t(dest.Width()) * size_t(dest.Height())) return;
    uint32_t pixel = Premultiply(color);
    CRect area = dest.Intersect(ClipBox());
    for (int y = area.top; y < area.bottom; ++y) {
        const uint8_t* row = &coverage[size_t(y - dest.top) * dest.Width()];
        for (int x = area.left; x < area.right; ++x) {
            uint8_t k = row[x - dest.left];
            // A coverage byte of 255 uses the colour unscaled, and 0 skips the pixel.
            if (k != 0) Blend(x, y, k == 255 ? pixel : Scale(pixel, k));
        }
    }
}

void Canvas::PushClip(const CRect& rect) {
    const Clip& current = clips_.back();
    // The new clip shares the current mask pointer, so a plain rectangle clip inside a round one
    // stays round.
    clips_.push_back({current.box.Intersect(rect), current.mask});
}

void Canvas::PushRoundClip(const CRect& rect, int cx, int cy) {
    const Clip& current = clips_.back();
    CRect box = current.box.Intersect(rect);
    // The mask is canvas-sized so MaskRow can index it by absolute coordinates. Bytes outside the
    // box stay zero.
    auto mask = std::make_shared<std::vector<uint8_t>>(pixels_.size(), 0);
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            // The previous mask is ANDed in, so nested round clips only ever narrow.
            bool before = !current.mask || (*current.mask)[Index(x, y)];
            (*mask)[Index(x, y)] = before && InRoundRect(rect, cx, cy, x, y);
        }
    }
    clips_.push_back({box, std::move(mask)});
}

void Canvas::PopClip() {
    // The base clip is never removed, so clips_.back() always has an entry.
    if (clips_.size() > 1) clips_.pop_back();
}

}  // namespace SkinUI
