/*
 * Runs one frame's drawing: particles are simulated, cameras render in RenderOrder, and the canvas
 * hook draws last on the screen. VisibleRenderers answers a separate question, which renderers a
 * view shows and in what order, by numbering the scene's active objects and sorting on keys built
 * from sorting groups. The hook and the skip flag are process-wide state that outlives any scene.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/frame_timers.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/graphics.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// Created on first use and never freed, so the hook can be set or cleared during static
// initialisation and teardown.
std::function<void()>& CanvasHook() {
  static auto* hook = new std::function<void()>();
  return *hook;
}

// Numbers objects depth first, parent before children, using the map's size before insertion as
// the next index. Root A with child B, followed by root C, gives 0, 1, 2. An inactive child is
// skipped along with everything beneath it.
void Number(const GameObject& go, std::unordered_map<const GameObject*, int>& order) {
  order.emplace(&go, static_cast<int>(order.size()));
  for (const auto& child : go.children())
    if (child->activeSelf()) Number(*child, order);
}

int Position(const std::unordered_map<const GameObject*, int>& order, const GameObject* go) {
  auto it = order.find(go);
  return it == order.end() ? 0 : it->second;
}

// Sorting key: one (order, scene position) pair per enclosing sorting group, outermost first,
// then the renderer's own pair.
using SortKey = std::vector<std::pair<int, int>>;

// Walks from the renderer's own object up to the root, so a group on that same object counts. A
// renderer of order 1 at position 3, inside a group of order 5 at position 2, gets {(5,2), (1,3)}.
// An ungrouped renderer of order 5 at position 4 gets {(5,4)} and draws after the whole group; its
// contents never interleave with outsiders.
SortKey KeyOf(const Renderer& renderer, const std::unordered_map<const GameObject*, int>& order) {
  SortKey key;
  for (const GameObject* go = renderer.gameObject(); go != nullptr; go = go->parent()) {
    for (const auto& c : go->components()) {
      auto* group = dynamic_cast<const SortingGroup*>(c.get());
      if (group != nullptr && group->enabled()) {
        key.emplace_back(group->sortingOrder(), Position(order, go));
        break;
      }
    }
  }
  // Pairs compare from the front, so the outermost group has to come first to decide before inner
  // ones.
  std::reverse(key.begin(), key.end());
  key.emplace_back(renderer.sortingOrder(), Position(order, renderer.gameObject()));
  return key;
}

}  // namespace

void RenderSystem::SetCanvasHook(std::function<void()> hook) { CanvasHook() = std::move(hook); }

namespace {
bool g_skipUnchanged = true;
}

void RenderSystem::SetSkipUnchangedPasses(bool skip) { g_skipUnchanged = skip; }
bool RenderSystem::SkipUnchangedPasses() { return g_skipUnchanged; }

std::vector<Renderer*> RenderSystem::VisibleRenderers(const Scene& scene, std::uint32_t culling_mask,
                                                      const Bounds& view) {
  std::unordered_map<const GameObject*, int> order;
  for (const auto& root : scene.roots())
    if (root->activeSelf()) Number(*root, order);
  std::vector<std::pair<SortKey, Renderer*>> keyed;
  for (Renderer* renderer : scene.FindObjectsOfType<Renderer>()) {
    const int layer = renderer->gameObject()->layer();
    // The layer range is tested before the shift, because shifting by a negative amount or by 32
    // or more is undefined.
    if (!renderer->enabled() || layer < 0 || layer >= 32 || (culling_mask & (1u << layer)) == 0) continue;
    if (!renderer->bounds().Intersects(view)) continue;
    keyed.emplace_back(KeyOf(*renderer, order), renderer);
  }
  // Renderers on one object with equal sorting orders have equal keys; the stable sort keeps them
  // in the order the scene returned them.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Renderer*> out;
  out.reserve(keyed.size());
  for (auto& [key, renderer] : keyed) out.push_back(renderer);
  return out;
}

std::vector<Camera*> RenderSystem::RenderOrder(const Scene& scene) {
  std::vector<Camera*> cameras;
  for (Camera* camera : scene.FindObjectsOfType<Camera>())
    if (camera->enabled()) cameras.push_back(camera);
  // Texture cameras go first whatever their depth, so screen cameras can show this frame's
  // picture: a texture camera at depth 10 still precedes a screen camera at depth -1.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    const bool a_texture = a->targetTexture() != nullptr, b_texture = b->targetTexture() != nullptr;
    if (a_texture != b_texture) return a_texture;
    return a->depth() < b->depth();
  });
  return cameras;
}

void RenderSystem::RenderFrame() {
  Display* display = Display::Current();
  Runtime* runtime = Runtime::Current();
  if (display == nullptr || runtime == nullptr) return;
  Scene& scene = runtime->scene();

  {
    FrameTimers::Scope pass("render: particles");
    for (ParticleSystem* particles : scene.FindObjectsOfType<ParticleSystem>())
      particles->Simulate(Time::deltaTime());
  }

  // Refs: an after-render hook may destroy a later camera.
  std::vector<Ref<Camera>> cameras;
  for (Camera* camera : RenderOrder(scene)) cameras.emplace_back(camera);
  bool screen_drawn = false;
  for (const Ref<Camera>& camera : cameras) {
    // Checked again at its turn, since an earlier camera's hook may have destroyed or disabled
    // this one. Skipped cameras do not count towards screen_drawn, so the black clear below still
    // happens if no screen camera was reached.
    if (!camera || !camera->isActiveAndEnabled()) continue;
    screen_drawn = screen_drawn || camera->targetTexture() == nullptr;
    // The label is only concatenated while timers run, sparing the string work otherwise.
    FrameTimers::Scope pass(FrameTimers::Running() ? "render: camera " + camera->gameObject()->name()
                                                   : std::string());
    camera->Render();
  }
  // The last camera may have left a texture bound, and the clear and the canvases must land on the
  // screen.
  Graphics::SetRenderTarget(display->Screen());
  // With no camera on the screen, show black rather than the last frame.
  if (!screen_drawn) Graphics::Clear(Color::Black());
  // Calling an empty std::function throws, so an unset hook is skipped.
  if (CanvasHook()) {
    FrameTimers::Scope pass("render: canvases");
    CanvasHook()();
  }
  Graphics::SetRenderTarget(display->Screen());
  // Rasterising the frame can then overlap the next frame's game logic.
  Graphics::Flush();
}

}  // namespace engine
