#include "game/geometry/erasing_render.h"

#include <algorithm>
#include <utility>

#include "engine/core/frame_timers.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_set.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "game/level/level_service.h"

void ErasingRender::Awake() {
  const std::pair<const char*, const std::shared_ptr<engine::Material>*> materials[] = {
      {"copyMat", &copyMat}, {"clearMat", &clearMat}, {"targetErasableImageMat", &targetErasableImageMat}};
  for (const auto& [field, material] : materials) {
    if (!*material)
      engine::Log::Error("ErasingRender on '" + gameObject()->Path() + "': field '" + field + "' is not set");
  }
  if (!erasingCam) {
    engine::Log::Error("ErasingRender on '" + gameObject()->Path() +
                       "': field 'erasingCam' is not set; the erase mask stays off");
    return;
  }
  // The mask covers the screen at the screen's own resolution (smaller in a scaled headless run).
  const int width = engine::Display::ScreenPixels(static_cast<float>(erasingCam->pixelWidth()));
  const int height = engine::Display::ScreenPixels(static_cast<float>(erasingCam->pixelHeight()));
  // A device that cannot make the textures leaves the mask off; play goes on.
  _renderTextureInCamera = engine::RenderTexture::Create(width, height, engine::TextureFormat::R8);
  _resultRenderTexture =
      engine::RenderTexture::Create(width, height, engine::TextureFormat::R8, engine::FilterMode::Point);

  if (copyMat) {
    copyMat->SetTexture("_MainTex", _renderTextureInCamera);
    copyMat->SetTexture("_ResultTex", _resultRenderTexture);
  }
  if (targetErasableImageMat) targetErasableImageMat->SetTexture("_MaskTex", _resultRenderTexture);
  erasingCam->SetTargetTexture(_renderTextureInCamera);

  if (_levelService) _levelService->OnResetDataBetweenLevels.Subscribe([this] { Clear(); }, this);
  // New textures hold whatever the device gives; starting unmarked lets every later fold and wipe
  // keep to the pixels a stroke touched.
  Clear();
}

bool ErasingRender::CameraBlankOutsideWhatItDrew() const {
  return erasingCam && erasingCam->targetTexture() == _renderTextureInCamera &&
         erasingCam->renderCount() != _clearedAtRender && erasingCam->lastRenderClearedAll() &&
         erasingCam->backgroundColor().r <= 0;
}

bool ErasingRender::CameraTextureBlank() const {
  if (!erasingCam || erasingCam->targetTexture() != _renderTextureInCamera) return false;
  if (erasingCam->renderCount() == _clearedAtRender) return true;
  // Wiped to the unmarked value with nothing drawn over it: the brush drew nothing.
  return CameraBlankOutsideWhatItDrew() && erasingCam->lastRenderDrawCount() == 0;
}

bool ErasingRender::CameraWipesItsTexture() const {
  // Its next render starts by wiping the whole texture, and no fold reads the texture before that.
  return engine::RenderSystem::SkipUnchangedPasses() && erasingCam &&
         erasingCam->targetTexture() == _renderTextureInCamera &&
         erasingCam->clearFlags() == engine::CameraClearFlags::SolidColor && erasingCam->rect().x <= 0 &&
         erasingCam->rect().y <= 0 && erasingCam->rect().xMax() >= 1 && erasingCam->rect().yMax() >= 1;
}

bool ErasingRender::OnBeforeRender(engine::Camera& camera, std::span<engine::Renderer* const> visible) {
  // CameraWipesItsTexture also covers the skip setting and the camera's target texture.
  if (!engine::Runtime::Current() || &camera != erasingCam.get() || !CameraWipesItsTexture() ||
      !(camera.backgroundColor().r <= 0))
    return true;
  // Blank for real: wiped by a clear and not rendered since, or last rendered with nothing drawn.
  const bool blank = camera.renderCount() == _clearedAtRender
                         ? !_cameraWipeLeft
                         : camera.lastRenderClearedAll() && camera.lastRenderDrawCount() == 0;
  if (!blank) return true;
  // A renderer with no area covers no pixel.
  for (engine::Renderer* renderer : visible) {
    const engine::Vec3 size = renderer->bounds().size();
    if (size.x > 0 && size.y > 0) return true;
  }
  return false;
}

bool ErasingRender::FoldNeeded() const {
  // A clear that left the camera's wipe to the camera: its texture is stale until it renders.
  if (_cameraWipeLeft && erasingCam && erasingCam->renderCount() == _clearedAtRender) return false;
  if (!engine::RenderSystem::SkipUnchangedPasses() || !erasingCam) return true;
  // The mask keeps the brightest value each texel ever had, so folding a texture already folded,
  // or a blank one, changes nothing.
  if (erasingCam->renderCount() == _foldedAtRender) return false;
  return !CameraTextureBlank();
}

void ErasingRender::LateUpdate() {
  if (!_renderTextureInCamera || !_resultRenderTexture || !copyMat) return;
  if (!FoldNeeded()) return;
  engine::FrameTimers::Scope pass("late update: erase mask fold");
  if (engine::RenderSystem::SkipUnchangedPasses() && CameraBlankOutsideWhatItDrew()) {
    // Elsewhere the camera texture is blank and the fold would keep the mask as it is.
    const engine::Rect drawn = erasingCam->lastRenderDrawnPixels();
    engine::Graphics::BlitInto(_renderTextureInCamera, _resultRenderTexture, drawn, copyMat.get());
    if (_markedPixels) _markedPixels = engine::BoundingRect(*_markedPixels, drawn);
  } else {
    engine::Graphics::Blit(_renderTextureInCamera, _resultRenderTexture, copyMat.get());
    _markedPixels.reset();
  }
  if (erasingCam) _foldedAtRender = erasingCam->renderCount();
}

void ErasingRender::Clear() {
  if (!clearMat) return;
  engine::FrameTimers::Scope pass("erase mask clear");
  const bool skip = engine::RenderSystem::SkipUnchangedPasses();
  if (_resultRenderTexture) {
    if (!skip || !_markedPixels) {
      engine::Graphics::Blit(_resultRenderTexture, _resultRenderTexture, clearMat.get());
    } else {
      // Only what folds marked since the last clear; the rest is unmarked already.
      engine::Graphics::BlitInto(_resultRenderTexture, _resultRenderTexture, *_markedPixels, clearMat.get());
    }
  }
  const bool blank = CameraTextureBlank();
  const bool wipePending = _cameraWipeLeft && erasingCam && erasingCam->renderCount() == _clearedAtRender;
  _cameraWipeLeft = wipePending || (!blank && CameraWipesItsTexture());
  if (_renderTextureInCamera && !_cameraWipeLeft && !(skip && blank))
    engine::Graphics::Blit(_renderTextureInCamera, _renderTextureInCamera, clearMat.get());
  _markedPixels = engine::Rect{};
  if (erasingCam) _clearedAtRender = _foldedAtRender = erasingCam->renderCount();
}
