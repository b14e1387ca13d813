#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// How a sprite's outline is traced: texels with alpha at or above `alphaThreshold` (0..1] are
// solid, and the traced loops are simplified to within `tolerance` pixels.
struct SpriteOutlineSettings {
  float alphaThreshold = 0.5f;
  float tolerance = 1.0f;
  constexpr bool operator==(const SpriteOutlineSettings&) const = default;
};

// A rectangle of a texture shown in the world: `pixelsPerUnit` texture pixels make one unit and
// the pivot (fractions of the rectangle) sits at the object's origin.
class Sprite {
 public:
  // Null with an error when the rectangle leaves the texture, the pivot is not finite or the
  // pixels per unit are not a positive number.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vec2 pivot = {0.5f, 0.5f}, float pixels_per_unit = 100.0f);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixels_per_unit_; }
  // Local box in units around the pivot.
  Bounds bounds() const;
  // Local rectangle corners in units (lower-left, upper-right).
  Vec2 LocalMin() const;
  Vec2 LocalMax() const;

  // Closed outlines of the solid texels (by default alpha at or above 0.5, simplified to within
  // one pixel), in local units. Outer contours wind counter-clockwise, holes clockwise. Traced at
  // the first call and kept; a texture without a CPU copy has no outline (an error is logged once).
  const std::vector<std::vector<Vec2>>& Outline() const;
  const SpriteOutlineSettings& outlineSettings() const { return outline_settings_; }
  // Ignored with an error unless the threshold is in (0, 1] and the tolerance not negative.
  // A changed setting traces the outline afresh at its next use.
  void SetOutlineSettings(const SpriteOutlineSettings& settings);

 private:
  Sprite() = default;

  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_;
  float pixels_per_unit_ = 100;
  SpriteOutlineSettings outline_settings_;
  mutable bool outline_done_ = false;
  mutable std::vector<std::vector<Vec2>> outline_;
};

// Traces the boundaries of texels with alpha >= `alpha_threshold` of an RGBA8 picture (bottom row
// first) inside `rect` and simplifies each to within `tolerance` pixels. Points are in pixels
// relative to the rectangle's corner.
std::vector<std::vector<Vec2>> TraceAlphaOutline(const std::vector<uint8_t>& rgba, int width, int height,
                                                 Rect rect, float tolerance, float alpha_threshold = 0.5f);

}  // namespace engine
