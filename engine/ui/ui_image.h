#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

// A sprite (or, without one, a plain colour) stretched over the rectangle, tinted by its colour.
// Templates call it "Image"; the name in code keeps it apart from the renderer's pixel Image.
class UiImage : public Graphic {
 public:
  std::string TypeName() const override { return "Image"; }

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  void Draw(UiDrawList& list, float alpha) override;

 private:
  friend void RegisterUiTypes();
  std::shared_ptr<Sprite> sprite_;
};

}  // namespace engine
