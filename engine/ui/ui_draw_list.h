#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Texture;

// One textured quad of a canvas, in canvas world space (logical screen pixels).
struct UiQuad {
  std::array<Vec2, 4> corners;  // bottom-left, top-left, top-right, bottom-right
  Rect uv{0, 0, 1, 1};
  Color color = Color::White();
  std::shared_ptr<Texture> texture;  // null: plain colour
};

// What the canvases draw this frame, back to front.
struct UiDrawList {
  std::vector<UiQuad> quads;
};

}  // namespace engine
