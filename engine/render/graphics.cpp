/*
 * Drawing works over a small block of file-level state: the current target, its viewport, the
 * scissor list and a running draw count. Mesh draws set up their texture overrides and go straight
 * to `Draw`, which binds each shader pass, fills its uniforms and issues the mesh. The blits go
 * through `CopyPass`, which points GL at the destination, draws a shared full-screen quad with
 * that same routine and then binds the caller's target again if it still exists. Scissors are only
 * stored when set and take effect inside `Draw`, so the order of calls matters: target and
 * scissors first, draws after.
 */
#include "engine/render/graphics.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/rect_set.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/render_texture_pool.h"

namespace engine {
namespace {

// Weak, so being the current target does not keep a texture alive: once its owners drop it,
// `RenderTarget` returns null.
std::weak_ptr<RenderTexture> g_target;
Rect g_viewport;
std::uint64_t g_draws = 0;
// Where following draws may touch the target; empty: anywhere.
std::vector<Rect> g_scissors;

// Per-context helpers for copy passes.
struct Resources {
  MeshBuffer quad;
  std::shared_ptr<Texture> white;
  std::shared_ptr<Material> copy;
};

// Null while no context is live. The helpers are rebuilt when the generation differs from the one
// they were made in. The shutdown hook has to be registered on each rebuild, because ending a
// context empties the hook list.
Resources* Shared() {
  // Never destroyed, so a display ending during static teardown can still empty it.
  static auto& resources = *new std::unique_ptr<Resources>();
  static uint64_t generation = 0;
  if (!GlContext::Alive()) return nullptr;
  if (generation != GlContext::Generation() || !resources) {
    generation = GlContext::Generation();
    resources = std::make_unique<Resources>();
    // Corners are given in clip space, so the quad covers the whole viewport, and uv 0..1
    // stretches the entire source over it. The two triangles share the diagonal from corner 0 to
    // corner 2.
    const Vec3 positions[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    resources->quad.Upload(positions, uvs, {}, indices, "full-screen quad");
    const uint8_t white[] = {255, 255, 255, 255};
    resources->white = Texture::FromPixels(1, 1, white, "white", FilterMode::Point);
    resources->copy = Material::FromShader(builtin_shader::kCopy);
    GlContext::AtShutdown([] { resources.reset(); });
  }
  return resources.get();
}

// What a pass sees beyond the material: the blit's source and the stand-in for its destination.
struct Overrides {
  // Kept apart from `main` so that a null blit source still overrides the material's own
  // "_MainTex"; the sampler then falls back to white.
  bool has_main = false;
  const Texture* main = nullptr;
  const Texture* replaced = nullptr;
  const Texture* replacement = nullptr;
  const std::array<Vec2, 4>* taps = nullptr;
};

// A null target means the window's framebuffer. GL_FRAMEBUFFER sets the read and draw bindings
// together, which also undoes the split bindings `CopyPass` uses for its copy aside. Fractions are
// cut off: a viewport x of 10.7 becomes 10.
void BindTarget(const RenderTexture* target, Rect viewport) {
  glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : 0);
  glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
             static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
}

Rect WholeTarget(const RenderTexture& target) {
  return {0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height())};
}

// Gives x' = a*x + b*y + tx and y' = c*x + d*y + ty. The array is already in column order, hence
// GL_FALSE for transpose.
void UploadMatrix(int location, const Mat3& m) {
  // Column-major 4x4 of the 2D affine transform; z passes through.
  const float columns[16] = {m.a, m.c, 0, 0, m.b, m.d, 0, 0, 0, 0, 1, 0, m.tx, m.ty, 0, 1};
  glUniformMatrix4fv(location, 1, GL_FALSE, columns);
}

void ScissorTo(Rect pixels) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
            static_cast<GLsizei>(pixels.height));
}

// Within scissor rectangles, the mesh is drawn once inside each: one draw, however many there are.
void Draw(const MeshBuffer& mesh, const Mat3& mvp, const Material& material, int pass, const Overrides& o) {
  const std::shared_ptr<Shader>& shader = material.GetShader();
  if (!shader || !shader->IsCurrent()) {
    Log::Error("Material " + material.Name() +
               " cannot draw: its shader is missing or was built for another context");
    return;
  }
  if (pass >= shader->PassCount()) {
    Log::Error("Material " + material.Name() + " has no pass " + std::to_string(pass));
    return;
  }
  Resources* res = Shared();
  auto resolve = [&](std::string_view name) -> const Texture* {
    const Texture* t = (o.has_main && name == "_MainTex") ? o.main : material.GetTexture(name).get();
    // Swapping after the lookup covers both ways of reaching the destination, as the blit source
    // or as a texture held by the material.
    if (t != nullptr && t == o.replaced) t = o.replacement;
    return t;
  };
  const int first = pass < 0 ? 0 : pass;
  const int last = pass < 0 ? shader->PassCount() - 1 : pass;
  for (int p = first; p <= last; ++p) {
    glUseProgram(shader->Program(p));
    if (shader->Blend(p) == BlendMode::Alpha) {
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5 + 0.5
      // * 0.5 = 0.75, where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    int unit = 0;
    // The order of the tests matters: the special names must be caught before the plain vector
    // cases, which would look them up as material values.
    for (const auto& [name, uniform] : shader->Uniforms(p)) {
      if (name == "u_MVP") {
        UploadMatrix(uniform.location, mvp);
      } else if (name == "_TapOffsets") {
        // The cap at 4 keeps GL from reading past the array when the shader declares more offsets.
        // Passing the address of the first x relies on the vectors being packed pairs of floats.
        if (o.taps) glUniform2fv(uniform.location, std::min(uniform.size, 4), &(*o.taps)[0].x);
      } else if (uniform.type == GL_SAMPLER_2D) {
        const Texture* t = resolve(name);
        if (t == nullptr || !t->Id()) t = res ? res->white.get() : nullptr;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, t ? t->Id() : 0);
        glUniform1i(uniform.location, unit);
        ++unit;
      } else if (name.ends_with("_TexelSize") && uniform.type == GL_FLOAT_VEC4) {
        // Ten is the length of "_TexelSize", so "_MainTex_TexelSize" looks up "_MainTex". A 512 x
        // 256 texture yields (1/512, 1/256, 512, 256); a missing one counts as 1 x 1, which avoids
        // dividing by null dimensions.
        const Texture* t = resolve(std::string_view(name).substr(0, name.size() - 10));
        const float w = t ? static_cast<float>(t->Width()) : 1.0f,
                    h = t ? static_cast<float>(t->Height()) : 1.0f;
        glUniform4f(uniform.location, 1.0f / w, 1.0f / h, w, h);
      } else if (uniform.type == GL_FLOAT) {
        glUniform1f(uniform.location, material.GetFloat(name));
      } else if (uniform.type == GL_FLOAT_VEC2) {
        const Vec4 v = material.GetVector(name);
        glUniform2f(uniform.location, v.x, v.y);
      } else if (uniform.type == GL_FLOAT_VEC3) {
        const Vec4 v = material.GetVector(name);
        glUniform3f(uniform.location, v.x, v.y, v.z);
      } else if (uniform.type == GL_FLOAT_VEC4) {
        const Vec4 v = material.GetVector(name);
        glUniform4f(uniform.location, v.x, v.y, v.z, v.w);
      }
    }
    if (g_scissors.empty()) mesh.Draw();
    for (const Rect& scissor : g_scissors) {
      ScissorTo(scissor);
      mesh.Draw();
    }
    glDisable(GL_SCISSOR_TEST);
    // Counted per pass, outside the scissor loop: a two-pass material drawn in three rectangles
    // adds 2, not 6.
    ++g_draws;
  }
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(0);
}

bool SamplesMainTexture(const Material& material, int pass) {
  const std::shared_ptr<Shader>& shader = material.GetShader();
  // Without a shader the answer errs towards a read, which costs at most a needless copy.
  if (!shader) return true;
  const int first = pass < 0 ? 0 : pass;
  const int last = pass < 0 ? shader->PassCount() - 1 : std::min(pass, shader->PassCount() - 1);
  for (int p = first; p <= last; ++p) {
    for (const auto& [name, uniform] : shader->Uniforms(p)) {
      if (uniform.type == GL_SAMPLER_2D && name == "_MainTex") return true;
    }
  }
  return false;
}

void CopyPass(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
              const Material* material, int pass, const std::array<Vec2, 4>* taps,
              std::optional<std::span<const Rect>> regions = std::nullopt) {
  Resources* res = Shared();
  if (res == nullptr || !dst) {
    Log::Error(res == nullptr ? "Copy pass without a graphics context" : "Copy pass without a destination");
    return;
  }
  if (material == nullptr) material = res->copy.get();
  if (material == nullptr) return;
  // The lock holds the caller's target alive until it is bound again at the end.
  const std::shared_ptr<RenderTexture> previous = g_target.lock();
  const Rect previous_viewport = g_viewport;

  Overrides o;
  o.has_main = true;
  o.main = src.get();
  o.taps = taps;
  // Never sample and write one texture in one pass: the result would be undefined. A pass that
  // never samples its source (a clear) may write over it directly.
  std::shared_ptr<RenderTexture> aside;
  if ((src.get() == dst.get() && SamplesMainTexture(*material, pass)) || material->Reads(dst.get())) {
    aside = RenderTexturePool::Shared().Get(dst->Width(), dst->Height(), dst->Format(), dst->Filter());
    if (!aside) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, dst->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, aside->Framebuffer());
    // A plain pass limited to regions reads its destination only there (texel for texel).
    GLint x0 = 0, y0 = 0, x1 = dst->Width(), y1 = dst->Height();
    // Rounds outwards to whole texels: a box from 10.3 to 20.6 copies 10 up to 21. With taps the
    // pass reads around the texel it writes, so the whole destination is copied.
    if (regions && !taps) {
      const Rect box = BoundingRect(*regions);
      x0 = std::max(0, static_cast<GLint>(std::floor(box.x)));
      y0 = std::max(0, static_cast<GLint>(std::floor(box.y)));
      x1 = std::min(x1, static_cast<GLint>(std::ceil(box.xMax())));
      y1 = std::min(y1, static_cast<GLint>(std::ceil(box.yMax())));
    }
    // A box wholly outside the destination ends up reversed by the clamping (120..140 in a width
    // of 100 gives x0 = 120, x1 = 100) and copies nothing. Blits obey the scissor test, which
    // `Draw` and `Clear` leave disabled.
    if (x1 > x0 && y1 > y0)
      glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    o.replaced = dst.get();
    o.replacement = aside.get();
  }
  BindTarget(dst.get(), WholeTarget(*dst));
  // A pass limited to regions is limited to them alone; any other keeps the caller's scissors.
  if (regions) {
    // `Draw` reads its limits from the global list, so the regions are swapped in for this one
    // draw and the caller's list is put back afterwards.
    std::vector<Rect> outer = std::exchange(g_scissors, std::vector<Rect>(regions->begin(), regions->end()));
    Draw(res->quad, Mat3{}, *material, pass, o);
    g_scissors = std::move(outer);
  } else {
    Draw(res->quad, Mat3{}, *material, pass, o);
  }
  if (aside) RenderTexturePool::Shared().Release(aside);

  if (previous) {
    BindTarget(previous.get(), previous_viewport);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

}  // namespace

void Graphics::SetRenderTarget(const std::shared_ptr<RenderTexture>& target, Rect viewport) {
  g_target = target;
  // The state is recorded even without a live context; only the GL calls are skipped.
  g_viewport = (target && (viewport.width <= 0 || viewport.height <= 0)) ? WholeTarget(*target) : viewport;
  if (!GlContext::Alive()) return;
  BindTarget(target.get(), g_viewport);
}

std::shared_ptr<RenderTexture> Graphics::RenderTarget() { return g_target.lock(); }
Rect Graphics::Viewport() { return g_viewport; }

void Graphics::Clear(Color color) {
  if (!GlContext::Alive()) return;
  // glClear ignores the viewport but obeys the scissor box, so the viewport is set as one.
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(g_viewport.x), static_cast<GLint>(g_viewport.y),
            static_cast<GLsizei>(g_viewport.width), static_cast<GLsizei>(g_viewport.height));
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void Graphics::DrawMesh(const MeshBuffer& mesh, const Mat3& object_to_clip, const Material& material,
                        int pass, const Texture* main_texture) {
  if (!GlContext::Alive() || mesh.Empty()) return;
  Overrides o;
  // Unlike in a copy pass, null here leaves the material's own "_MainTex" in use.
  o.has_main = main_texture != nullptr;
  o.main = main_texture;
  Draw(mesh, object_to_clip, material, pass, o);
}

void Graphics::Blit(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                    const Material* material, int pass) {
  CopyPass(src, dst, material, pass, nullptr);
}

std::uint64_t Graphics::DrawCount() { return g_draws; }

void Graphics::BlitInto(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                        Rect region, const Material* material) {
  BlitInto(src, dst, std::span<const Rect>(&region, 1), material);
}

void Graphics::BlitInto(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                        std::span<const Rect> regions, const Material* material) {
  const std::vector<Rect> disjoint = DisjointUnion(regions);
  // This return is essential: an empty list handed on would become an empty scissor list, which
  // means no limit, and the pass would cover all of `dst`.
  if (disjoint.empty()) return;
  CopyPass(src, dst, material, -1, nullptr, std::span<const Rect>(disjoint));
}

// Only stores the list, which stays in force across changes of target until the next call.
void Graphics::SetScissors(std::span<const Rect> pixels) {
  g_scissors.clear();
  for (const Rect& r : pixels)
    if (r.width > 0 && r.height > 0) g_scissors.push_back(r);
}

void Graphics::Flush() {
  if (GlContext::Alive()) glFlush();
}

void Graphics::BlitMultiTap(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                            const Material& material, const std::array<Vec2, 4>& offsets) {
  CopyPass(src, dst, &material, -1, &offsets);
}

void Graphics::BlitMultiTap(const std::shared_ptr<Texture>& src, const std::shared_ptr<RenderTexture>& dst,
                            const Material& material, const std::array<Vec2, 4>& offsets,
                            std::span<const Rect> regions) {
  // Merging first keeps a blended pass from touching shared pixels twice: two 10 x 10 regions
  // overlapping by half cover 150 pixels, each drawn once.
  const std::vector<Rect> disjoint = DisjointUnion(regions);
  if (disjoint.empty()) return;
  CopyPass(src, dst, &material, -1, &offsets, std::span<const Rect>(disjoint));
}

}  // namespace engine
