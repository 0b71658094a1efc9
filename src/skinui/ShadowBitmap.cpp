#include "skinui/ShadowBitmap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace SkinUI {
namespace {

// The pixels [left, right) of one row.
struct Run {
    int left = 0;
    int right = 0;
    bool Contains(int x) const { return x >= left && x < right; }
};

// One run per row: every row of a rounded rectangle is one run, possibly empty.
std::vector<Run> ShapeRows(CSize size, CSize roundCorner) {
    CRect rect{0, 0, size.cx, size.cy};
    std::vector<Run> rows(size.cy);
    for (int y = 0; y < size.cy; ++y) {
        Run& run = rows[y];
        run.right = size.cx;
        while (run.left < run.right &&
               !InRoundRect(rect, roundCorner.cx, roundCorner.cy, run.left, y)) {
            ++run.left;
        }
        while (run.right > run.left &&
               !InRoundRect(rect, roundCorner.cx, roundCorner.cy, run.right - 1, y)) {
            --run.right;
        }
    }
    return rows;
}

// Keeps the pixels whose neighbours up to k rows and k columns away all lie
// in the shape; rows of one run each stay rows of one run.
std::vector<Run> Shrink(const std::vector<Run>& rows, int k) {
    int height = static_cast<int>(rows.size());
    std::vector<Run> shrunk(rows.size());
    for (int y = k; y < height - k; ++y) {
        Run common{INT_MIN, INT_MAX};
        for (int j = y - k; j <= y + k; ++j) {
            common.left = std::max(common.left, rows[j].left);
            common.right = std::min(common.right, rows[j].right);
        }
        shrunk[y] = {common.left + k, common.right - k};
    }
    return shrunk;
}

// K(d) for every squared distance d * d from 0 to R * R.
std::vector<uint8_t> KernelBySquaredDistance(const CShadowParams& params, int reach) {
    int sharpness = params.Sharpness();
    double darkness = params.Darkness();
    double r0 = std::max(params.Size() - sharpness, 0);
    std::vector<uint8_t> alphas(static_cast<size_t>(reach) * reach + 1);
    for (size_t squared = 0; squared < alphas.size(); ++squared) {
        double d = std::sqrt(static_cast<double>(squared));
        double alpha = d < r0 ? darkness : darkness * (sharpness + 1 - (d - r0)) / (sharpness + 1);
        alphas[squared] = static_cast<uint8_t>(std::floor(alpha + 0.5));
    }
    return alphas;
}

// For every pixel, how many rows up or down the nearest pixel of the shape in
// its column lies, capped at far.
std::vector<uint8_t> ColumnDistances(const std::vector<Run>& inside, int width, int far) {
    int height = static_cast<int>(inside.size());
    std::vector<uint8_t> distances(static_cast<size_t>(width) * height);
    auto at = [&](int x, int y) -> uint8_t& {
        return distances[static_cast<size_t>(y) * width + x];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int above = y > 0 ? at(x, y - 1) + 1 : far;
            at(x, y) = static_cast<uint8_t>(inside[y].Contains(x) ? 0 : std::min(above, far));
        }
    }
    for (int y = height - 2; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            at(x, y) = static_cast<uint8_t>(std::min<int>(at(x, y), at(x, y + 1) + 1));
        }
    }
    return distances;
}

void PaintComputedShadow(Canvas& canvas, CSize windowSize, CSize roundCorner,
                         const CShadowParams& params) {
    int size = params.Size();
    int reach = std::max(size, params.Sharpness());
    int far = reach + 1;
    int width = canvas.Width();
    // The shrunk shape keeps R pixels clear of every edge of the bitmap, so
    // its rows move in whole; a kernel never reaches past the bitmap either.
    std::vector<Run> shrunk =
        Shrink(ShapeRows(windowSize, roundCorner), std::max(params.Sharpness() - size, 0));
    std::vector<Run> inside(canvas.Height());
    for (int y = 0; y < windowSize.cy; ++y) {
        if (shrunk[y].right > shrunk[y].left) {
            inside[y + size] = {shrunk[y].left + size, shrunk[y].right + size};
        }
    }
    std::vector<uint8_t> columns = ColumnDistances(inside, width, far);
    std::vector<uint8_t> kernel = KernelBySquaredDistance(params, reach);
    uint32_t rgb = params.OpaqueArgb() & 0xFFFFFF;
    std::vector<uint8_t> alphas(width);
    for (int y = 0; y < canvas.Height(); ++y) {
        const uint8_t* column = &columns[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            if (inside[y].Contains(x)) {
                alphas[x] = static_cast<uint8_t>(params.Darkness());
                continue;
            }
            int nearest = INT_MAX;
            for (int dx = std::max(-reach, -x); dx <= std::min(reach, width - 1 - x); ++dx) {
                int dy = column[x + dx];
                if (dy < far) nearest = std::min(nearest, dx * dx + dy * dy);
            }
            alphas[x] = nearest <= reach * reach ? kernel[nearest] : 0;
        }
        // One fill per run of equal alpha: whole rows inside and along the
        // top and bottom edges.
        for (int x = 0; x < width;) {
            int end = x + 1;
            while (end < width && alphas[end] == alphas[x]) ++end;
            canvas.FillRect({x, y, end, y + 1}, (uint32_t{alphas[x]} << 24) | rgb);
            x = end;
        }
    }
}

void PaintImageShadow(Canvas& canvas, CSize windowSize, const CShadowParams& params,
                      const TLoadedImage& image) {
    ImagePlacement placement;
    placement.dest = {0, 0, canvas.Width(), canvas.Height()};
    placement.corner = params.ImageCorner();
    int size = params.Size();
    CRect hole;
    if (params.HoleOffset()) {
        CRect window{size, size, size + windowSize.cx, size + windowSize.cy};
        hole = window.Deflate(*params.HoleOffset()).Intersect(placement.dest);
    }
    if (hole.IsEmpty()) {
        canvas.DrawImage(image, placement);
        return;
    }
    const CRect around[4] = {{0, 0, canvas.Width(), hole.top},
                             {0, hole.bottom, canvas.Width(), canvas.Height()},
                             {0, hole.top, hole.left, hole.bottom},
                             {hole.right, hole.top, canvas.Width(), hole.bottom}};
    for (const CRect& band : around) {
        canvas.PushClip(band);
        canvas.DrawImage(image, placement);
        canvas.PopClip();
    }
}

}  // namespace

Canvas RenderShadow(CSize windowSize, CSize roundCorner, const CShadowParams& params,
                    const TLoadedImage* image) {
    int size = params.Size();
    Canvas canvas(windowSize.cx + 2 * size, windowSize.cy + 2 * size);
    if (canvas.Width() <= 0 || canvas.Height() <= 0) return Canvas(0, 0);
    if (image) {
        PaintImageShadow(canvas, windowSize, params, *image);
    } else if (windowSize.cx > 0 && windowSize.cy > 0) {
        PaintComputedShadow(canvas, windowSize, roundCorner, params);
    }
    return canvas;
}

}  // namespace SkinUI
