#pragma once

#include "engine/core/math.h"

namespace engine {

// Where the logical screen sits inside a window: scaled to fit, centred, bars on the long side.
struct Letterbox {
  // Drawable (framebuffer) size of the window in pixels, and the logical screen size.
  Letterbox(int drawable_width, int drawable_height, int logical_width, int logical_height);

  // The logical screen's area in drawable pixels, origin bottom-left (a GL viewport).
  Rect viewport;
  // Drawable pixels per logical pixel (across; down differs only by rounding).
  float scale = 1;

  // A window point (origin top-left, as pointer events report it) in drawable pixels -> logical
  // pixels with origin bottom-left. Points on the bars map outside 0..logical size.
  Vec2 WindowToLogical(Vec2 window_point) const;
  Vec2 LogicalToWindow(Vec2 logical_point) const;
  bool ContainsWindowPoint(Vec2 window_point) const;

 private:
  int drawable_height_ = 0;
  float scale_y_ = 1;
};

}  // namespace engine
