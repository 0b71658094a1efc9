#pragma once
// The picture the shadow window shows: premultiplied BGRA, top-down, the
// window's size grown by the shadow's size on every side (shrunk when the size
// is negative). The window's pixel (0, 0) lies at (size, size) of the bitmap.
//
// The computed shadow is the window's shape, shrunk, with a soft edge:
// - The shape is the window region CreateRoundRectRgn(0, 0, w + 1, h + 1, cx, cy).
//   A region leaves out the right and bottom edges of its rectangle, so the
//   shape is the pixels of [0, w) x [0, h) that InRoundRect({0, 0, w, h}, cx, cy)
//   accepts: the toolkit's own rounded-rectangle rule, pixel centre inside an
//   ellipse of cx by cy at each corner. No round corner gives the rectangle.
// - The shape is scanned into one run per row and, when the sharpness exceeds
//   the size, shrunk by k = sharpness - size: a pixel stays when every pixel up
//   to k rows and k columns away is in the shape.
// - Every pixel of the shrunk shape gets the darkness. Any other pixel gets
//   K(d), d being the distance between its centre and the nearest pixel centre
//   of the shrunk shape. That is the kernel of radius R = max(size, sharpness)
//   stamped on every outline pixel of the shrunk shape, keeping the largest
//   alpha: the kernel falls with distance and the nearest pixel of a shape
//   always lies on its outline.
//   K(d) = darkness                                      for d < r0,
//          darkness * (1 - (d - r0) / (sharpness + 1))   for r0 <= d <= R,
//          0                                             beyond R,
//   with r0 = max(size - sharpness, 0), rounded to the nearest integer.
// - The colour channels are the shadow colour scaled by alpha / 255, rounded
//   to nearest as Premultiply rounds.
// Distances come from one pass down the columns and one along the rows, each
// looking no further than R, so the cost grows with the window's area plus
// the soft band times R, never with the area times R squared.
#include "skinui/Canvas.h"
#include "skinui/Geometry.h"
#include "skinui/Image.h"
#include "skinui/ShadowParams.h"

namespace SkinUI {

// The shadow of a window of windowSize whose region has round corners of
// roundCorner (ellipse width and height; 0 for none). When image is given
// (the one params.Image() names, loaded by the caller) it is drawn instead
// as a nine-grid with params.ImageCorner() over the whole bitmap, leaving out
// the window's rectangle deflated by params.HoleOffset() when there is one.
Canvas RenderShadow(CSize windowSize, CSize roundCorner, const CShadowParams& params,
                    const TLoadedImage* image = nullptr);

}  // namespace SkinUI
