#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

class BlurController;

// Owns the water picture: the water camera draws the "Water" layer into it, its blur pass softens
// it, and every water body lays it over the screen through a copy of the water material. The
// camera and blur run only on levels that have water.
class FluidRenderer : public engine::Component {
 public:
  // The picture's size on every screen, whatever the camera's.
  static constexpr int TextureWidth = 1080;
  static constexpr int TextureHeight = 2340;

  std::string TypeName() const override { return "FluidRenderer"; }

  // Editor-set.
  engine::Ref<engine::Camera> fluidCam;
  engine::Ref<BlurController> _blurController;
  std::shared_ptr<engine::Material> fluidMat;

  const std::shared_ptr<engine::Material>& FluidMaterial() const { return fluidMat; }
  // Null when the device could not make it.
  const std::shared_ptr<engine::RenderTexture>& FluidRenderTexture() const { return _renderTextureInCamera; }

  // Switches the water camera and the blur together.
  void SetState(bool state);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<engine::RenderTexture> _renderTextureInCamera;
};
