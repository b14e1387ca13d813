#pragma once

#include <memory>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine {

// A texture with its own framebuffer, drawn into by cameras and copy passes. No depth buffer:
// the 2D renderer orders by sorting, not by depth.
class RenderTexture : public Texture {
 public:
  // Null with an error when the size is out of range or the framebuffer is incomplete.
  static std::shared_ptr<RenderTexture> Create(int width, int height,
                                               TextureFormat format = TextureFormat::RGBA8,
                                               FilterMode filter = FilterMode::Bilinear);

  unsigned Framebuffer() const { return framebuffer_.id(); }
  // Every pixel as RGBA8 (a one-channel texture reads back as r, 0, 0, 255).
  Image ReadPixels() const;

 private:
  RenderTexture(int width, int height, TextureFormat format, FilterMode filter);
  GlObject framebuffer_;
};

}  // namespace engine
