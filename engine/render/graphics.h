#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh_buffer.h"
#include "engine/render/render_texture.h"

namespace engine {

// Immediate drawing: the current target, clears, meshes and full-screen copy passes.
class Graphics {
 public:
  // Following draws go into `target`, within `viewport` (target pixels, origin bottom-left;
  // the whole target when the rectangle is empty).
  static void SetRenderTarget(const std::shared_ptr<RenderTexture>& target, Rect viewport = {});
  static std::shared_ptr<RenderTexture> RenderTarget();
  static Rect Viewport();
  // Fills the current viewport.
  static void Clear(Color color);

  // Draws with every pass of the material (pass < 0) or the one given. A `main_texture` stands in
  // for the material's "_MainTex" (a sprite's own picture).
  static void DrawMesh(const MeshBuffer& mesh, const Mat3& object_to_clip, const Material& material,
                       int pass = -1, const Texture* main_texture = nullptr);

  // Full-screen copy of `src` into the whole of `dst` through `material` ("_MainTex" = src);
  // a plain copy without a material. When the pass would read what it writes (src is dst, or the
  // material holds dst), dst is first copied aside and the pass reads the copy. The current target
  // and viewport are kept.
  static void Blit(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                   const Material* material = nullptr, int pass = -1);
  // Four-tap copy: the material samples "_MainTex" at "_TapOffsets", given in src texels.
  static void BlitMultiTap(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                           const Material& material, const std::array<Vec2, 4>& offsets);
  // As above, written only inside `regions` of dst (dst pixels, each pixel once however they
  // overlap); nothing when they cover nothing.
  static void BlitMultiTap(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                           const Material& material, const std::array<Vec2, 4>& offsets,
                           std::span<const Rect> regions);

  // As Blit, but writes only `region` of dst (dst pixels, origin bottom-left); nothing when the
  // region is empty. A pass that reads dst must read it only at the texel it writes.
  static void BlitInto(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                       Rect region, const Material* material = nullptr);
  // As above, inside `regions` (each pixel once however they overlap).
  static void BlitInto(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                       std::span<const Rect> regions, const Material* material = nullptr);
  // Following draws touch only `pixels` of the current target (target pixels): each draw is made
  // once inside each rectangle, so they must not overlap for a blended draw to touch a pixel once.
  // None lifts the limit. Clears and copy passes limited to regions of their own ignore it.
  static void SetScissors(std::span<const Rect> pixels);

  // Hands what was drawn so far to the GL without waiting for it: a threaded rasteriser can work on
  // it while the caller goes on.
  static void Flush();

  // Draws issued so far (meshes and copy passes, a draw limited to several rectangles counting once):
  // an owner can tell whether a pass drew anything.
  static std::uint64_t DrawCount();
};

}  // namespace engine
