#pragma once

#include <string>

#include "engine/physics/collider2d.h"

namespace engine {

// A rectangle of `size` centred on the offset, in the object's local space.
class BoxCollider2D : public Collider2D {
 public:
  std::string TypeName() const override { return "BoxCollider2D"; }
  Vec2 size() const { return size_; }
  void SetSize(Vec2 value);

 protected:
  void GetLocalOutline(PolygonPaths& out) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
