#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic;
class Scene;

// A screen-space overlay canvas: its rectangle is the logical screen, scaled from the reference
// resolution, and its world space is logical screen pixels (origin bottom-left). Canvases draw
// after the cameras, lower sort orders first; within a canvas, in hierarchy order.
// A canvas below another canvas is part of that one.
class Canvas : public Component {
 public:
  static constexpr Vec2 kReferenceResolution{1080, 2340};

  std::string TypeName() const override { return "Canvas"; }

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int value) { sortingOrder_ = value; }
  Vec2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 value);
  // 0 scales by width, 1 by height, between them in log space.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float value);
  float scaleFactor() const;

  bool isRootCanvas() const;
  // Places this canvas on the screen and lays out every rectangle below it.
  void UpdateLayout();
  // The graphics this canvas draws, in drawing order.
  std::vector<Graphic*> GraphicsInOrder() const;

  // The logical screen the canvases cover.
  static Vec2 ScreenSize();
  // Root canvases of the current scene that are active and enabled, in drawing order.
  static std::vector<Canvas*> RootCanvases();
  static void UpdateAllLayouts();

 protected:
  // Layout is kept current every frame, whether or not anything raycasts or draws.
  void LateUpdate() override;

 private:
  friend void RegisterUiTypes();
  int sortingOrder_ = 0;
  Vec2 referenceResolution_ = kReferenceResolution;
  float match_ = 0;
};

}  // namespace engine
