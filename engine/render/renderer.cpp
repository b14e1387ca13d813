/*
 * Gives a renderer a material of its own on first demand, and turns the local boxes of derived
 * classes into the world boxes they report as bounds.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

const std::shared_ptr<Material>& Renderer::material() {
  if (ownsMaterial_) return material_;
  std::shared_ptr<Material> source = material_;
  if (!source && !DefaultShader().empty()) source = Material::FromShader(DefaultShader());
  // With nothing to copy the ownership flag stays false, so a later call tries again.
  if (source) {
    material_ = std::make_shared<Material>(*source);
    ownsMaterial_ = true;
  }
  return material_;
}

Bounds Renderer::WorldBounds(const Bounds& local) const {
  const Mat3 m = transform().localToWorldMatrix();
  const Vec3 mn = local.min(), mx = local.max();
  const Vec2 corners[] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
  // All four corners count because rotation can make any of them extreme: a unit square turned 45
  // degrees needs a box about 1.41 wide.
  Vec2 lo = m.TransformPoint(corners[0]), hi = lo;
  for (const Vec2& c : corners) {
    const Vec2 p = m.TransformPoint(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const float z = transform().position().z;
  Bounds b;
  b.SetMinMax({lo.x, lo.y, z + mn.z}, {hi.x, hi.y, z + mx.z});
  return b;
}

}  // namespace engine
