#pragma once

#include <memory>

#include "engine/render/mesh_buffer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite on its object, tinted by `color`. Without a material it draws with the built-in
// sprite shader; any material gets the sprite's texture as "_MainTex".
class SpriteRenderer : public Renderer {
 public:
  std::string TypeName() const override { return "SpriteRenderer"; }

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Color color() const { return color_; }
  void SetColor(Color color);

  Bounds bounds() const override;
  void Draw(const Mat3& world_to_clip) override;

 protected:
  std::string_view DefaultShader() const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  MeshBuffer quad_;
  bool dirty_ = true;
  std::shared_ptr<Material> default_material_;
};

}  // namespace engine
