#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Camera;
class Renderer;
class Scene;

// The render phase of a frame: particle systems advance, cameras with a target texture render
// (by depth), then the screen cameras (by depth; the main camera among them), then the canvas
// hook draws the user interface over the logical screen. Presenting is left to the caller.
class RenderSystem {
 public:
  // Uses the current runtime's scene and the current display; does nothing without either.
  static void RenderFrame();

  // Drawn after every camera, into the logical screen (the user-interface layer sets this).
  static void SetCanvasHook(std::function<void()> hook);

  // On by default: passes whose target already holds what they would draw (an erase-mask fold
  // with no new stroke, a water picture where nothing moved) are left out. Off runs every pass
  // every frame, to compare pictures with and without the savings.
  static void SetSkipUnchangedPasses(bool skip);
  static bool SkipUnchangedPasses();

  // Renderers a camera draws: enabled, active, on a layer of `culling_mask`, overlapping `view`;
  // in drawing order (sorting groups and orders, scene order breaking ties).
  static std::vector<Renderer*> VisibleRenderers(const Scene& scene, std::uint32_t culling_mask,
                                                 const Bounds& view);
  // The enabled cameras on active objects, in the order they render.
  static std::vector<Camera*> RenderOrder(const Scene& scene);
};

}  // namespace engine
