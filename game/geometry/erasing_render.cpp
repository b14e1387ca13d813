#include "game/geometry/erasing_render.h"

#include <utility>

#include "engine/core/frame_timers.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "game/flow/level_service.h"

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
}

bool ErasingRender::CameraTextureBlank() const {
  if (!erasingCam || erasingCam->targetTexture() != _renderTextureInCamera) return false;
  if (erasingCam->renderCount() == _clearedAtRender) return true;
  // Wiped to the unmarked value with nothing drawn over it: the brush drew nothing.
  return erasingCam->lastRenderClearedAll() && erasingCam->backgroundColor().r <= 0 &&
         erasingCam->lastRenderDrawCount() == 0;
}

bool ErasingRender::FoldNeeded() const {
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
  engine::Graphics::Blit(_renderTextureInCamera, _resultRenderTexture, copyMat.get());
  _maskBlank = false;
  if (erasingCam) _foldedAtRender = erasingCam->renderCount();
}

void ErasingRender::Clear() {
  if (!clearMat) return;
  engine::FrameTimers::Scope pass("erase mask clear");
  const bool skip = engine::RenderSystem::SkipUnchangedPasses();
  if (_resultRenderTexture && !(skip && _maskBlank))
    engine::Graphics::Blit(_resultRenderTexture, _resultRenderTexture, clearMat.get());
  if (_renderTextureInCamera && !(skip && CameraTextureBlank()))
    engine::Graphics::Blit(_renderTextureInCamera, _renderTextureInCamera, clearMat.get());
  _maskBlank = true;
  if (erasingCam) _clearedAtRender = _foldedAtRender = erasingCam->renderCount();
}
