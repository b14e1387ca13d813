/*
 * Finds a graphic's rectangle and canvas through its game object on each call, and hit-tests
 * points against that rectangle; without a rectangle nothing is hit.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* Graphic::canvas() const {
  return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

bool Graphic::Raycast(Vec2 worldPoint) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsWorldPoint(worldPoint);
}

}  // namespace engine
