#include "game/geometry/fluid_renderer.h"

#include <bit>
#include <functional>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/blur_controller.h"

namespace {

// Everything a render of the water camera and its blur is drawn from, as words: equal keys make
// equal pictures. False when something is drawn that the key cannot describe.
class DrawKey {
 public:
  void Add(float v) { words.push_back(std::bit_cast<std::uint32_t>(v)); }
  void Add(const void* p) { words.push_back(reinterpret_cast<std::uintptr_t>(p)); }
  void AddInt(std::int64_t v) { words.push_back(static_cast<std::uint64_t>(v)); }
  void Add(const engine::Mat3& m) {
    for (float v : {m.a, m.b, m.tx, m.c, m.d, m.ty}) Add(v);
  }
  void Add(engine::Color c) {
    for (float v : {c.r, c.g, c.b, c.a}) Add(v);
  }
  void Add(engine::Rect r) {
    for (float v : {r.x, r.y, r.width, r.height}) Add(v);
  }
  // A render texture's pixels change without the material knowing: not describable.
  bool Add(const engine::Texture* texture) {
    if (dynamic_cast<const engine::RenderTexture*>(texture)) return false;
    Add(static_cast<const void*>(texture));
    return true;
  }
  bool Add(const engine::Material& material) {
    Add(material.GetShader().get());
    AddInt(static_cast<std::int64_t>(material.Properties().size()));
    for (const auto& [name, value] : material.Properties()) {
      AddInt(static_cast<std::int64_t>(std::hash<std::string>{}(name)));
      if (const float* f = std::get_if<float>(&value)) {
        Add(*f);
      } else if (const engine::Vec4* v = std::get_if<engine::Vec4>(&value)) {
        for (float x : {v->x, v->y, v->z, v->w}) Add(x);
      } else if (!Add(std::get<std::shared_ptr<engine::Texture>>(value).get())) {
        return false;
      }
    }
    return true;
  }

  std::vector<std::uint64_t> words;
};

}  // namespace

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

bool FluidRenderer::OnBeforeRender(engine::Camera& camera) {
  _comingKey.clear();
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!engine::RenderSystem::SkipUnchangedPasses() || !runtime ||
      camera.targetTexture() != _renderTextureInCamera)
    return true;
  DrawKey key;
  key.Add(camera.worldToClipMatrix());
  key.Add(camera.pixelRect());
  key.Add(camera.backgroundColor());
  key.AddInt(static_cast<std::int64_t>(camera.clearFlags()));
  key.AddInt(camera.cullingMask());
  if (_blurController) {
    key.AddInt(_blurController->enabled() ? 1 : 0);
    key.AddInt(_blurController->iterations);
    key.Add(_blurController->blurSpread);
    key.Add(_blurController->renderTexture.get());
  }
  for (engine::Renderer* renderer :
       engine::RenderSystem::VisibleRenderers(runtime->scene(), camera.cullingMask(), camera.ViewBounds())) {
    // Water bodies' parts are sprites; anything else is drawn every time.
    auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer);
    if (!sprite || !sprite->sprite()) return true;
    key.Add(static_cast<const void*>(sprite));
    key.AddInt(sprite->sortingOrder());
    key.Add(sprite->transform().localToWorldMatrix());
    key.Add(static_cast<const void*>(sprite->sprite().get()));
    if (!key.Add(sprite->sprite()->texture().get())) return true;
    key.Add(sprite->color());
    key.Add(static_cast<const void*>(sprite->sharedMaterial().get()));
    if (sprite->sharedMaterial() && !key.Add(*sprite->sharedMaterial())) return true;
  }
  _comingKey = std::move(key.words);
  return _drawnKey.empty() || _comingKey != _drawnKey;
}

void FluidRenderer::OnAfterRender(engine::Camera&) { _drawnKey = std::move(_comingKey); }

void FluidRenderer::SetState(bool state) {
  if (fluidCam) fluidCam->SetEnabled(state);
  if (_blurController) _blurController->SetEnabled(state);
}
