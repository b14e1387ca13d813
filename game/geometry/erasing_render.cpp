#include "game/geometry/erasing_render.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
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
}

void ErasingRender::LateUpdate() {
  if (!_renderTextureInCamera || !_resultRenderTexture || !copyMat) return;
  engine::Graphics::Blit(_renderTextureInCamera, _resultRenderTexture, copyMat.get());
}

void ErasingRender::Clear() {
  if (!clearMat) return;
  if (_resultRenderTexture)
    engine::Graphics::Blit(_resultRenderTexture, _resultRenderTexture, clearMat.get());
  if (_renderTextureInCamera)
    engine::Graphics::Blit(_renderTextureInCamera, _renderTextureInCamera, clearMat.get());
}
