#include "game/geometry/fluid_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_set.h"
#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/blur_controller.h"
#include "game/geometry/fluid_component.h"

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

bool FluidRenderer::OnBeforeRender(engine::Camera& camera, std::span<engine::Renderer* const> visible) {
  _comingKey.clear();
  if (!engine::Runtime::Current() || camera.targetTexture() != _renderTextureInCamera) {
    ShowOnlyWhereWaterIs(std::nullopt);
    return true;
  }
  _comingTexels = engine::RenderSystem::SkipUnchangedPasses() ? WaterTexels(camera, visible) : std::nullopt;
  ShowOnlyWhereWaterIs(_comingTexels);
  // Blank outside what the last render drew, so only that and what this one draws need the clear.
  if (_comingTexels && _drawnTexels) {
    camera.LimitNextClear(
        engine::BoundingRect(engine::BoundingRect(*_drawnTexels), engine::BoundingRect(*_comingTexels)));
  }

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
    key.Add(static_cast<const void*>(_blurController->renderTexture.get()));
  }
  for (engine::Renderer* renderer : visible) {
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
  return !engine::RenderSystem::SkipUnchangedPasses() || _drawnKey.empty() || _comingKey != _drawnKey;
}

std::optional<std::vector<engine::Rect>> FluidRenderer::WaterTexels(
    const engine::Camera& camera, std::span<engine::Renderer* const> visible) const {
  // Only a camera that wipes the whole picture to blank leaves blank what nothing is drawn over.
  const engine::Rect r = camera.rect();
  if (camera.clearFlags() != engine::CameraClearFlags::SolidColor ||
      camera.backgroundColor() != engine::Color::Clear() || r.x > 0 || r.y > 0 || r.xMax() < 1 ||
      r.yMax() < 1)
    return std::nullopt;
  const float width = static_cast<float>(_renderTextureInCamera->Width());
  const float height = static_cast<float>(_renderTextureInCamera->Height());
  // Two pixels for rounding, then as far as the blur carries a texel.
  const float margin =
      2.0f + static_cast<float>(_blurController && _blurController->enabled() ? _blurController->Reach() : 0);
  const float tile = static_cast<float>(WaterTile);
  std::vector<engine::Rect> tiles;
  for (engine::Renderer* renderer : visible) {
    const engine::Bounds b = renderer->bounds();
    const engine::Vec3 mn = b.min(), mx = b.max();
    float x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (engine::Vec3 corner : {mn, engine::Vec3{mx.x, mn.y, mn.z}, mx, engine::Vec3{mn.x, mx.y, mn.z}}) {
      const engine::Vec3 p = camera.WorldToScreenPoint(corner);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (x1 <= x0 || y1 <= y0) continue;
    // Out to whole tiles, so that many drops make few rectangles.
    x0 = std::max(0.0f, std::floor((std::floor(x0) - margin) / tile) * tile);
    y0 = std::max(0.0f, std::floor((std::floor(y0) - margin) / tile) * tile);
    x1 = std::min(width, std::ceil((std::ceil(x1) + margin) / tile) * tile);
    y1 = std::min(height, std::ceil((std::ceil(y1) + margin) / tile) * tile);
    if (x1 > x0 && y1 > y0) tiles.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  return engine::DisjointUnion(tiles);
}

void FluidRenderer::ShowOnlyWhereWaterIs(const std::optional<std::vector<engine::Rect>>& texels) {
  if (_blurController) _blurController->SetBlankOutside(texels);
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!runtime || !_renderTextureInCamera) return;
  const float width = static_cast<float>(_renderTextureInCamera->Width());
  const float height = static_cast<float>(_renderTextureInCamera->Height());
  for (FluidComponent* body : runtime->scene().FindObjectsOfType<FluidComponent>()) {
    engine::SpriteRenderer* sprite = body->spriteRenderer();
    if (!sprite) continue;
    const std::shared_ptr<engine::Material>& material = sprite->sharedMaterial();
    if (!material || material->GetTexture("_RenderTex") != _renderTextureInCamera) continue;
    // The body's sprite lays the picture over its own box, texel (0, 0) at its lower left; a turned
    // or mirrored body is drawn whole.
    const engine::Mat3 m = sprite->transform().localToWorldMatrix();
    if (!texels || m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0)) {
      sprite->SetDrawRegions(std::nullopt);
      continue;
    }
    const engine::Bounds box = sprite->bounds();
    const engine::Vec3 mn = box.min(), size = box.size();
    std::vector<engine::Bounds> regions;
    for (const engine::Rect& part : *texels) {
      // Two texels more: the water material samples the picture with filtering.
      const float u0 = (part.x - 2) / width, v0 = (part.y - 2) / height;
      const float u1 = (part.xMax() + 2) / width, v1 = (part.yMax() + 2) / height;
      engine::Bounds region;
      region.SetMinMax({mn.x + u0 * size.x, mn.y + v0 * size.y, mn.z},
                       {mn.x + u1 * size.x, mn.y + v1 * size.y, mn.z});
      regions.push_back(region);
    }
    sprite->SetDrawRegions(std::move(regions));
  }
}

void FluidRenderer::OnAfterRender(engine::Camera&) {
  _drawnKey = std::move(_comingKey);
  _drawnTexels = _comingTexels;
}

void FluidRenderer::SetState(bool state) {
  // A picture no longer drawn is no longer known to be blank anywhere.
  ShowOnlyWhereWaterIs(std::nullopt);
  _drawnTexels.reset();
  if (fluidCam) fluidCam->SetEnabled(state);
  if (_blurController) _blurController->SetEnabled(state);
}
