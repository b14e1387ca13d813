#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class RectTransform;
struct UiDrawList;

// Something a canvas draws in its rectangle (its object's RectTransform; without one it is neither
// drawn nor hit): a colour and whether pointer raycasts can hit it.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color value) { color_ = value; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  RectTransform* rectTransform() const;
  // The nearest canvas at or above this object.
  Canvas* canvas() const;
  // True when a world (on an overlay canvas: screen) point lies in the rectangle.
  virtual bool Raycast(Vec2 worldPoint) const;
  // Adds what this graphic shows, `alpha` being its canvas groups' combined alpha.
  virtual void Draw(UiDrawList& list, float alpha) = 0;

 private:
  friend void RegisterUiTypes();
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
