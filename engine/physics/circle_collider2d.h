#pragma once

#include <string>

#include "engine/physics/collider2d.h"

namespace engine {

// A circle of `radius` about the offset; a scaled object scales it by its larger axis.
class CircleCollider2D : public Collider2D {
 public:
  std::string TypeName() const override { return "CircleCollider2D"; }
  float radius() const { return radius_; }
  void SetRadius(float value);

 protected:
  void GetLocalOutline(PolygonPaths& out) const override;
  void BuildLocalGeometry(ColliderGeometry& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
