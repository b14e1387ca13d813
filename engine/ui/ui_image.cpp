/*
 * Appends one tinted quad stretched over the rectangle, textured with the sprite's part of its
 * texture, or plain when there is no sprite or texture.
 */
#include "engine/ui/ui_image.h"

#include "engine/render/sprite.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

void UiImage::Draw(UiDrawList& list, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  UiQuad q;
  q.corners = rt->GetWorldCorners();
  q.color = color();
  q.color.a *= alpha;
  if (sprite_ && sprite_->texture()) {
    // The sprite's rectangle of its texture, stretched over this one.
    Vec2 size = sprite_->texture()->Size();
    Rect r = sprite_->rect();
    // Texture pixels become fractions: a sprite at x 64 and 32 wide in a texture 256 wide gives
    // 0.25 and 0.125.
    if (size.x > 0 && size.y > 0) q.uv = {r.x / size.x, r.y / size.y, r.width / size.x, r.height / size.y};
    q.texture = sprite_->texture();
  }
  list.quads.push_back(std::move(q));
}

}  // namespace engine
