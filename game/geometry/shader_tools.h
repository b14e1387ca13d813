#pragma once

#include "engine/core/math.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

class ShaderTools {
 public:
  // Writes the screen rectangle of `bounds` into "_MinPos" and "_MaxPos" as fractions of the main
  // camera's pixel rectangle, so an erasable's material can find its pixels in the erase mask.
  // Objects reaching past the screen give values outside 0..1.
  static void SetPosForShader(const engine::Bounds& bounds, engine::Material* mat,
                              const engine::Camera* mainCam);
};
