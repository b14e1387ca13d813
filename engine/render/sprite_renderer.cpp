/*
 * Draws a sprite as one textured quad. The setters only mark the quad as stale; the next Draw
 * rebuilds it in local units, so moving the object needs no upload, the transform being applied
 * through the matrix.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/builtin_shaders.h"
#include "engine/render/graphics.h"

namespace engine {

std::string_view SpriteRenderer::DefaultShader() const { return builtin_shader::kSprite; }

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  dirty_ = true;
}

void SpriteRenderer::SetColor(Color color) {
  if (color_ == color) return;
  color_ = color;
  dirty_ = true;
}

Bounds SpriteRenderer::bounds() const { return sprite_ ? WorldBounds(sprite_->bounds()) : Bounds{}; }

void SpriteRenderer::Draw(const Mat3& world_to_clip) {
  if (!sprite_) return;
  if (dirty_ || quad_.Empty()) {
    const Vec2 mn = sprite_->LocalMin(), mx = sprite_->LocalMax();
    const Rect r = sprite_->rect();
    const float tw = static_cast<float>(sprite_->texture()->Width()),
                th = static_cast<float>(sprite_->texture()->Height());
    const Vec3 positions[] = {{mn.x, mn.y, 0}, {mx.x, mn.y, 0}, {mx.x, mx.y, 0}, {mn.x, mx.y, 0}};
    // Texel edges as fractions of the texture: x 64 and width 64 in a 256 wide texture give 0.25
    // to 0.5.
    const Vec2 uvs[] = {{r.x / tw, r.y / th},
                        {r.xMax() / tw, r.y / th},
                        {r.xMax() / tw, r.yMax() / th},
                        {r.x / tw, r.yMax() / th}};
    const Color colors[] = {color_, color_, color_, color_};
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    quad_.Upload(positions, uvs, colors, indices, "sprite " + sprite_->texture()->Name());
    dirty_ = false;
  }
  // Reads the shared material, since `material()` would make a private copy just for drawing.
  const Material* material = sharedMaterial().get();
  if (material == nullptr) {
    // Kept apart from the renderer's own material, so `sharedMaterial()` stays null.
    if (!default_material_) default_material_ = Material::FromShader(DefaultShader());
    material = default_material_.get();
  }
  if (material == nullptr) return;
  // The right-hand matrix applies first: local to world, then world to clip.
  Graphics::DrawMesh(quad_, world_to_clip * transform().localToWorldMatrix(), *material, -1,
                     sprite_->texture().get());
}

}  // namespace engine
