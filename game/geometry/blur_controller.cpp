#include "game/geometry/blur_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/frame_timers.h"
#include "engine/core/log.h"
#include "engine/core/rect_set.h"
#include "engine/render/gl_context.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/render_texture_pool.h"

std::shared_ptr<engine::Material> BlurController::m_Material;

namespace {

std::array<engine::Vec2, 4> Taps(float o) { return {{{-o, -o}, {-o, o}, {o, o}, {o, -o}}}; }

// Fills a scratch texture with blank; the current target is kept.
void Wipe(const std::shared_ptr<engine::RenderTexture>& texture) {
  const std::shared_ptr<engine::RenderTexture> previous = engine::Graphics::RenderTarget();
  const engine::Rect viewport = engine::Graphics::Viewport();
  engine::Graphics::SetRenderTarget(texture);
  engine::Graphics::Clear(engine::Color::Clear());
  engine::Graphics::SetRenderTarget(previous, viewport);
}

}  // namespace

engine::Material* BlurController::SharedMaterial(const std::string& shaderName) {
  if (m_Material) return m_Material.get();
  if (!engine::GlContext::Alive()) return nullptr;
  m_Material = engine::Material::FromShader(shaderName);
  if (!m_Material) return nullptr;
  // Its program dies with the context; the next context makes its own.
  engine::GlContext::AtShutdown([] { m_Material.reset(); });
  return m_Material.get();
}

void BlurController::OnAfterRender(engine::Camera&) {
  if (!renderTexture) return;
  engine::Material* material = SharedMaterial(blurShader);
  if (!material) return;
  // A picture under four texels a side still blurs, at one texel.
  const int w = std::max(1, renderTexture->Width() / 4);
  const int h = std::max(1, renderTexture->Height() / 4);
  engine::RenderTexturePool& pool = engine::RenderTexturePool::Shared();
  engine::FrameTimers::Scope timer("render: water blur");

  // Where the blur can make a quarter-size texel non-blank: the picture's regions, in those texels.
  // Outside them every pass would write blank, so the scratch textures are wiped once and the
  // passes draw only inside.
  std::optional<std::vector<engine::Rect>> inside;
  if (_blankOutside) {
    const float sx = static_cast<float>(renderTexture->Width()) / static_cast<float>(w);
    const float sy = static_cast<float>(renderTexture->Height()) / static_cast<float>(h);
    std::vector<engine::Rect> quarter;
    for (const engine::Rect& texels : *_blankOutside) {
      const float x0 = std::max(0.0f, std::floor(texels.x / sx) - 1);
      const float y0 = std::max(0.0f, std::floor(texels.y / sy) - 1);
      const float x1 = std::min(static_cast<float>(w), std::ceil(texels.xMax() / sx) + 1);
      const float y1 = std::min(static_cast<float>(h), std::ceil(texels.yMax() / sy) + 1);
      if (x1 > x0 && y1 > y0) quarter.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    inside = engine::DisjointUnion(quarter);
  }
  auto blurPass = [&](const std::shared_ptr<engine::RenderTexture>& from,
                      const std::shared_ptr<engine::RenderTexture>& to, float spread) {
    if (inside) {
      engine::Graphics::BlitMultiTap(from, to, *material, Taps(spread),
                                     std::span<const engine::Rect>(*inside));
    } else {
      engine::Graphics::BlitMultiTap(from, to, *material, Taps(spread));
    }
  };
  auto take = [&] {
    std::shared_ptr<engine::RenderTexture> texture = pool.Get(w, h);
    if (texture && inside) Wipe(texture);
    return texture;
  };

  std::shared_ptr<engine::RenderTexture> buffer = take();
  if (!buffer) return;
  blurPass(renderTexture, buffer, 1);
  for (int i = 0; i < iterations; ++i) {
    std::shared_ptr<engine::RenderTexture> next = take();
    if (!next) break;
    blurPass(buffer, next, SpreadOf(i));
    pool.Release(buffer);
    buffer = std::move(next);
  }
  if (_blankOutside) {
    engine::Graphics::BlitInto(buffer, renderTexture, std::span<const engine::Rect>(*_blankOutside));
  } else {
    engine::Graphics::Blit(buffer, renderTexture);
  }
  pool.Release(buffer);
}

int BlurController::Reach() const {
  // In quarter-size texels: the downsample reads only its own 4 x 4 block (one more for rounding);
  // a pass at offset o reads up to ceil(o) texels away with bilinear filtering (one more again);
  // the copy back's filtering reads one more. Four picture pixels to each.
  int quarter = 2;
  for (int i = 0; i < iterations; ++i) quarter += static_cast<int>(std::ceil(std::fabs(SpreadOf(i)))) + 1;
  // A quarter-size texel spans a little more than four pixels when the size is not a multiple of 4.
  int texel = 4;
  if (renderTexture) {
    const int w = std::max(1, renderTexture->Width() / 4), h = std::max(1, renderTexture->Height() / 4);
    texel = std::max((renderTexture->Width() + w - 1) / w, (renderTexture->Height() + h - 1) / h);
  }
  return texel * (quarter + 1);
}
