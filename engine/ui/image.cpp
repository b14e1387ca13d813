/*
 * Appends one untextured quad covering the object's rectangle to the draw list, its alpha scaled
 * by the caller's.
 */
#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

void Image::Draw(UiDrawList& list, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  UiQuad q;
  q.corners = rt->GetWorldCorners();
  q.color = color();
  q.color.a *= alpha;
  list.quads.push_back(std::move(q));
}

}  // namespace engine
