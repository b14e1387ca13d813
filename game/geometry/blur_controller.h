#pragma once

// game/geometry: erasing geometry (the stroke, clipping, slicing into pieces, piece meshes, the
// erase mask) and water; built on game/level.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

// Softens the water camera's picture after every render of that camera: a quarter-size
// downsample, a few widening four-tap passes, and a copy back into the picture.
class BlurController : public engine::Component, public engine::CameraAfterRender {
 public:
  std::string TypeName() const override { return "BlurController"; }

  // Editor-set.
  int iterations = 3;
  float blurSpread = 0.6f;
  // A built-in shader by name; the first controller to blur makes the shared material from it.
  std::string blurShader{engine::builtin_shader::kBlur};

  // The picture blurred in place; the water renderer hands it over.
  std::shared_ptr<engine::RenderTexture> renderTexture;

  void OnAfterRender(engine::Camera& camera) override;

  // Set by the owner of the picture before a render when it knows every texel outside the
  // rectangles `texels` (picture pixels) is blank and blurs to blank: the passes and the copy back
  // then leave those as they are. None: the whole picture is blurred and copied back.
  void SetBlankOutside(std::optional<std::vector<engine::Rect>> texels) { _blankOutside = std::move(texels); }
  // How far the blur carries a texel, in picture pixels, with the current fields.
  int Reach() const;

  // The four-tap offset of pass i (0-based) after the downsample.
  float SpreadOf(int iteration) const { return 0.5f + static_cast<float>(iteration) * blurSpread; }

 private:
  static engine::Material* SharedMaterial(const std::string& shaderName);

  // One material for every controller, kept while the graphics context lives.
  static std::shared_ptr<engine::Material> m_Material;
  std::optional<std::vector<engine::Rect>> _blankOutside;
};
