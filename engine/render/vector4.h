#pragma once

#include "engine/core/math.h"

namespace engine {

// Four floats, as shader vector and colour properties hold them.
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr explicit Vec4(Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}
  constexpr Color ToColor() const { return {x, y, z, w}; }
  constexpr bool operator==(const Vec4&) const = default;
};

}  // namespace engine
