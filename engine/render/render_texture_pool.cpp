/*
 * Recycles render textures by moving them between an idle list and an in-use list, creating one
 * only when no idle texture fits. Both lists hold shared references, and both are emptied when the
 * graphics context ends or a new one is first seen.
 */
#include "engine/render/render_texture_pool.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

RenderTexturePool& RenderTexturePool::Shared() {
  // Never destroyed, so a display ending during static teardown can still empty it.
  static RenderTexturePool& pool = *new RenderTexturePool();
  static uint64_t generation = 0;
  if (GlContext::Alive() && generation != GlContext::Generation()) {
    generation = GlContext::Generation();
    pool.idle_.clear();
    pool.in_use_.clear();
    GlContext::AtShutdown([] {
      pool.idle_.clear();
      pool.in_use_.clear();
    });
  }
  return pool;
}

// Size and format must match exactly, while the filter is simply changed on the reused texture.
std::shared_ptr<RenderTexture> RenderTexturePool::Get(int width, int height, TextureFormat format,
                                                      FilterMode filter) {
  auto it = std::find_if(idle_.begin(), idle_.end(), [&](const auto& t) {
    return t->Width() == width && t->Height() == height && t->Format() == format;
  });
  std::shared_ptr<RenderTexture> texture;
  if (it != idle_.end()) {
    texture = *it;
    idle_.erase(it);
    if (texture->Filter() != filter) texture->SetFilter(filter);
  } else {
    texture = RenderTexture::Create(width, height, format, filter);
    if (!texture) return nullptr;
  }
  // This reference keeps the texture alive until Release, even if the caller drops its own.
  in_use_.push_back(texture);
  return texture;
}

void RenderTexturePool::Release(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return;
  auto it = std::find(in_use_.begin(), in_use_.end(), texture);
  if (it == in_use_.end()) {
    Log::Error("A render texture was released to the pool that it does not hold in use");
    return;
  }
  in_use_.erase(it);
  idle_.push_back(texture);
  // The front is the texture idle longest; a 17th idle texture pushes it out.
  if (idle_.size() > kMaxIdle) idle_.erase(idle_.begin());
}

// Textures in use are left alone.
void RenderTexturePool::Trim() { idle_.clear(); }

}  // namespace engine
