#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
class SpriteRenderer;
}  // namespace engine

// A water body of a level. Its parts (the many small bodies below it) are drawn only by the water
// camera; the body itself shows one screen-sized sprite that reads the blurred water picture and
// colours it, so the parts read as one liquid.
class FluidComponent : public engine::Component {
 public:
  // Written as the material's "_Cutoff": the picture counts as empty below it.
  static constexpr float size = 0.22f;
  static constexpr int PixelsPerUnit = 100;

  std::string TypeName() const override { return "FluidComponent"; }

  // Editor-set.
  engine::Color MainColor = engine::Color::White();
  engine::Color SideColor = engine::Color::Black();

  // At level start, before the water camera is switched on.
  void Init(engine::Camera* mainCam, const std::shared_ptr<engine::Material>& fluidMat,
            const std::shared_ptr<engine::RenderTexture>& renderTexture);

  engine::SpriteRenderer* spriteRenderer() const { return _spriteRenderer.get(); }

 private:
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
};
