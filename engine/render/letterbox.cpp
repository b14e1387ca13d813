/*
 * Fits a logical screen into a window and converts points between the two. The constructor works
 * out the viewport, both scales and the drawable height; the conversions and the hit test only
 * read them. Window points run down from the top while the viewport runs up from the bottom, so
 * these methods flip y through the drawable height.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(int drawable_width, int drawable_height, int logical_width, int logical_height)
    : drawable_height_(drawable_height) {
  if (drawable_width <= 0 || drawable_height <= 0 || logical_width <= 0 || logical_height <= 0) {
    // A minimised window has no area; keep an identity mapping rather than dividing by zero.
    viewport = Rect(0, 0, static_cast<float>(std::max(logical_width, 1)),
                    static_cast<float>(std::max(logical_height, 1)));
    scale = 1;
    scale_y_ = 1;
    drawable_height_ = static_cast<int>(viewport.height);
    return;
  }
  const float sx = static_cast<float>(drawable_width) / static_cast<float>(logical_width);
  const float sy = static_cast<float>(drawable_height) / static_cast<float>(logical_height);
  scale = std::min(sx, sy);
  // Whole pixels, so the presented picture is not smeared across a half-pixel seam.
  const float w = std::round(static_cast<float>(logical_width) * scale);
  const float h = std::round(static_cast<float>(logical_height) * scale);
  const float x = std::floor((static_cast<float>(drawable_width) - w) * 0.5f);
  const float y = std::floor((static_cast<float>(drawable_height) - h) * 0.5f);
  viewport = Rect(x, y, w, h);
  // Rounding can change one side more than the other, so both scales are taken again from the
  // rounded size. For a 1000x700 drawable and a 320x180 logical screen, scale is 3.125, h is 562.5
  // rounded to 563, and scale_y_ becomes about 3.128.
  scale = w / static_cast<float>(logical_width);
  scale_y_ = h / static_cast<float>(logical_height);
}

Vec2 Letterbox::WindowToLogical(Vec2 p) const {
  const float from_bottom = static_cast<float>(drawable_height_) - p.y;
  return {(p.x - viewport.x) / scale, (from_bottom - viewport.y) / scale_y_};
}

Vec2 Letterbox::LogicalToWindow(Vec2 p) const {
  return {p.x * scale + viewport.x, static_cast<float>(drawable_height_) - (p.y * scale_y_ + viewport.y)};
}

bool Letterbox::ContainsWindowPoint(Vec2 p) const {
  const float from_bottom = static_cast<float>(drawable_height_) - p.y;
  // The flip swaps which end is open: with a full-height viewport, window y 0 is inside and y
  // equal to the height is not.
  return p.x >= viewport.x && p.x < viewport.xMax() && from_bottom > viewport.y &&
         from_bottom <= viewport.yMax();
}

}  // namespace engine
