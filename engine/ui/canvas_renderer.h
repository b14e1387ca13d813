#pragma once

#include "engine/ui/ui_draw_list.h"

namespace engine {

// Draws the canvases over the logical screen after the cameras: root canvases by sort order,
// each one's graphics in hierarchy order, faded by their canvas groups.
class CanvasRenderer {
 public:
  // What the canvases of the current scene would draw now (layout brought up to date first).
  static UiDrawList Collect();
  // Draws into the current target, which the render phase has set to the logical screen.
  static void RenderAll();
  // Hands RenderAll to the render phase as its canvas hook.
  static void Install();
};

}  // namespace engine
