#pragma once

#include <memory>
#include <vector>

#include "engine/render/render_texture.h"

namespace engine {

// Temporary render textures for passes that need scratch space every frame. A texture handed out
// is the caller's until released; its contents are undefined on `Get`.
class RenderTexturePool {
 public:
  // The pool of the live graphics context, emptied when the context ends.
  static RenderTexturePool& Shared();

  // Null with an error when the texture cannot be made.
  std::shared_ptr<RenderTexture> Get(int width, int height, TextureFormat format = TextureFormat::RGBA8,
                                     FilterMode filter = FilterMode::Bilinear);
  // Returns a texture to the pool. Releasing one twice, or one the pool never gave, is logged and ignored.
  void Release(const std::shared_ptr<RenderTexture>& texture);
  // Frees the idle textures.
  void Trim();

  int IdleCount() const { return static_cast<int>(idle_.size()); }
  int InUseCount() const { return static_cast<int>(in_use_.size()); }

 private:
  std::vector<std::shared_ptr<RenderTexture>> idle_;
  std::vector<std::shared_ptr<RenderTexture>> in_use_;
  // Idle textures beyond this are freed at once: the pool is for reuse across frames, not hoarding.
  static constexpr size_t kMaxIdle = 16;
};

}  // namespace engine
