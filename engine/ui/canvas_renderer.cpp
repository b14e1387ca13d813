/*
 * Gathers the quads of the scene's canvases and draws them when the render system calls the hook
 * that Install sets. Collect has each graphic that is not fully faded append to one UiDrawList,
 * and RenderAll maps that list from screen pixels to clip space. Drawing goes through one quad
 * buffer and one material, which Shared keeps for the current GL context.
 */
#include "engine/ui/canvas_renderer.h"

#include <memory>

#include "engine/render/builtin_shaders.h"
#include "engine/render/gl_context.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_buffer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

struct Resources {
  MeshBuffer quad;
  std::shared_ptr<Material> material;
};

// Made per GL context and dropped with it, like the renderer's own caches.
Resources* Shared() {
  // The holder is never freed, so no static destructor touches GL objects at program exit; the
  // shutdown callback below releases them instead.
  static auto& resources = *new std::unique_ptr<Resources>();
  static uint64_t generation = 0;
  if (!GlContext::Alive()) return nullptr;
  if (generation != GlContext::Generation() || !resources) {
    generation = GlContext::Generation();
    resources = std::make_unique<Resources>();
    resources->material = Material::FromShader(builtin_shader::kSprite);
    GlContext::AtShutdown([] { resources.reset(); });
  }
  return resources->material ? resources.get() : nullptr;
}

}  // namespace

UiDrawList CanvasRenderer::Collect() {
  UiDrawList list;
  Canvas::UpdateAllLayouts();
  for (Canvas* canvas : Canvas::RootCanvases()) {
    for (Graphic* g : canvas->GraphicsInOrder()) {
      float alpha = CanvasGroup::AlphaOf(g->gameObject());
      if (alpha <= 0 || g->color().a <= 0) continue;
      g->Draw(list, alpha);
    }
  }
  return list;
}

void CanvasRenderer::RenderAll() {
  Resources* res = Shared();
  if (!res) return;
  UiDrawList list = Collect();
  if (list.quads.empty()) return;
  // Canvas space is logical screen pixels, origin bottom-left.
  Vec2 screen = Canvas::ScreenSize();
  // On a screen 1080 wide, x 0 maps to -1, 540 to 0 and 1080 to 1; y works the same way over the
  // height.
  Mat3 toClip;
  toClip.a = 2.0f / screen.x;
  toClip.tx = -1;
  toClip.d = 2.0f / screen.y;
  toClip.ty = -1;
  Material& material = *res->material;
  material.SetColor(Color::White());
  // List order is kept, so later quads cover earlier ones. The one buffer is refilled before each
  // draw.
  for (const UiQuad& q : list.quads) {
    const Vec3 positions[] = {{q.corners[0], 0}, {q.corners[1], 0}, {q.corners[2], 0}, {q.corners[3], 0}};
    const Vec2 uvs[] = {{q.uv.xMin(), q.uv.yMin()},
                        {q.uv.xMin(), q.uv.yMax()},
                        {q.uv.xMax(), q.uv.yMax()},
                        {q.uv.xMax(), q.uv.yMin()}};
    const Color colors[] = {q.color, q.color, q.color, q.color};
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    if (!res->quad.Upload(positions, uvs, colors, indices, "canvas quad")) continue;
    material.SetMainTexture(q.texture);  // none: the renderer's white
    Graphics::DrawMesh(res->quad, toClip, material);
  }
  // The material outlives this call, so it must not keep pointing at the last quad's texture.
  material.SetMainTexture(nullptr);
}

void CanvasRenderer::Install() { RenderSystem::SetCanvasHook(&CanvasRenderer::RenderAll); }

}  // namespace engine
