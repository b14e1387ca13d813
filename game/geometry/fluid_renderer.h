#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace engine {
class Material;
class Renderer;
class RenderTexture;
}  // namespace engine

class BlurController;

// Owns the water picture: the water camera draws the "Water" layer into it, its blur pass softens
// it, and every water body lays it over the screen through a copy of the water material. The
// camera and blur run only on levels that have water.
class FluidRenderer : public engine::Component,
                      public engine::CameraBeforeRender,
                      public engine::CameraAfterRender {
 public:
  // The picture's size on every screen, whatever the camera's.
  static constexpr int TextureWidth = 1080;
  static constexpr int TextureHeight = 2340;
  // Where water can show is kept as whole squares of this many picture pixels: finer follows the
  // drops more closely, coarser makes fewer and larger rectangles to draw.
  static constexpr int WaterTile = 64;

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

  // On the water camera's object: its render and blur are left out while the picture they would
  // make is the one the texture holds (nothing on the layer moved or changed since).
  bool OnBeforeRender(engine::Camera& camera, std::span<engine::Renderer* const> visible) override;
  void OnAfterRender(engine::Camera& camera) override;

 protected:
  void Awake() override;

 private:
  // Rectangles of the picture's pixels outside which a render of `visible` leaves it blank, blur
  // included; none when the camera does not wipe the picture.
  std::optional<std::vector<engine::Rect>> WaterTexels(const engine::Camera& camera,
                                                       std::span<engine::Renderer* const> visible) const;
  // Limits the blur and every water body's drawing to the picture's `texels`.
  void ShowOnlyWhereWaterIs(const std::optional<std::vector<engine::Rect>>& texels);

  std::shared_ptr<engine::RenderTexture> _renderTextureInCamera;
  // What the water picture was last drawn from, and what the coming render draws from; an empty
  // key is one that cannot be told apart from any other (always drawn).
  std::vector<std::uint64_t> _drawnKey;
  std::vector<std::uint64_t> _comingKey;
  // The picture's pixels outside which the last render left it blank (none: not known), and the
  // same for the coming render.
  std::optional<std::vector<engine::Rect>> _drawnTexels;
  std::optional<std::vector<engine::Rect>> _comingTexels;
};
