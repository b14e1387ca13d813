#include "game/geometry/fluid_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/render_texture.h"
#include "game/geometry/blur_controller.h"

void FluidRenderer::Awake() {
  // Full size on a device; a scaled headless screen scales the water picture with it.
  _renderTextureInCamera = engine::RenderTexture::Create(engine::Display::ScreenPixels(TextureWidth),
                                                         engine::Display::ScreenPixels(TextureHeight),
                                                         engine::TextureFormat::RGBA8);
  const std::string where = "FluidRenderer on '" + gameObject()->Path() + "'";
  if (!_renderTextureInCamera) engine::Log::Error(where + ": no water picture; water stays invisible");
  if (!fluidMat) engine::Log::Error(where + ": field 'fluidMat' is not set");
  if (_blurController) {
    _blurController->renderTexture = _renderTextureInCamera;
  } else {
    engine::Log::Error(where + ": field '_blurController' is not set; water is drawn unblurred");
  }
  if (fluidCam) {
    fluidCam->SetTargetTexture(_renderTextureInCamera);
  } else {
    engine::Log::Error(where + ": field 'fluidCam' is not set");
  }
}

void FluidRenderer::SetState(bool state) {
  if (fluidCam) fluidCam->SetEnabled(state);
  if (_blurController) _blurController->SetEnabled(state);
}
