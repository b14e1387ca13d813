#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace engine {
class Material;
class RenderTexture;
}  // namespace engine

namespace Infrastructure {
class LevelService;
}

// Keeps the erase mask: the erasing camera draws the current stroke into a one-channel texture
// each frame, and after the frame's updates that is folded into the accumulated mask that
// erasable materials read. Wiped at every finger-up and between levels.
class ErasingRender : public engine::Component, public engine::CameraBeforeRender {
 public:
  std::string TypeName() const override { return "ErasingRender"; }

  // Editor-set.
  engine::Ref<engine::Camera> erasingCam;
  std::shared_ptr<engine::Material> spritesDefaultMat;
  std::shared_ptr<engine::Material> copyMat;
  std::shared_ptr<engine::Material> clearMat;
  std::shared_ptr<engine::Material> targetErasableImageMat;

  // Injected before the component wakes.
  void Construct(Infrastructure::LevelService* levelService) { _levelService = levelService; }

  void Clear();

  const std::shared_ptr<engine::Material>& TargetErasableImageMat() const { return targetErasableImageMat; }
  const std::shared_ptr<engine::Material>& SpritesDefaultMat() const { return spritesDefaultMat; }
  const std::shared_ptr<engine::RenderTexture>& ErasingResultTexture() const { return _resultRenderTexture; }
  const std::shared_ptr<engine::RenderTexture>& CameraTexture() const { return _renderTextureInCamera; }

  // On the erasing camera's object: a render that would only wipe an already blank camera
  // texture again is left out.
  bool OnBeforeRender(engine::Camera& camera, std::span<engine::Renderer* const> visible) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  // The camera texture holds only unmarked texels, as far as a fold can tell.
  bool CameraTextureBlank() const;
  // Its last render wiped it to unmarked, so only what that render drew can be marked.
  bool CameraBlankOutsideWhatItDrew() const;
  // The camera wipes its texture itself before anything reads it again.
  bool CameraWipesItsTexture() const;
  // The fold would change the mask: the camera drew a stroke it has not folded yet.
  bool FoldNeeded() const;

  std::shared_ptr<engine::RenderTexture> _renderTextureInCamera;
  std::shared_ptr<engine::RenderTexture> _resultRenderTexture;
  Infrastructure::LevelService* _levelService = nullptr;
  // The erasing camera's render count at the last fold and the last clear; none yet at start,
  // when neither texture's first content is known.
  static constexpr std::uint64_t kNever = ~std::uint64_t{0};
  std::uint64_t _foldedAtRender = kNever;
  std::uint64_t _clearedAtRender = kNever;
  // Mask pixels folds may have marked since the last clear; none when not known (a whole fold, or
  // before the first clear).
  std::optional<engine::Rect> _markedPixels;
  // The last clear left the camera texture for the camera's own wipe at its next render.
  bool _cameraWipeLeft = false;
};
