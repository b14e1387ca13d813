#pragma once

// Shared by the physics sources only; keeps Box2D out of the public headers.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine::physics_detail {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// A collider's shapes in the frame of the body it moves with.
struct FrameShapes {
  std::vector<b2PolygonShape> polygons;
  std::vector<b2CircleShape> circles;
  const GameObject* frame = nullptr;
  Mat3 placement;  // collider local space -> frame
  std::uint64_t localVersion = 0;
  bool built = false;

  size_t count() const { return polygons.size() + circles.size(); }
  const b2Shape& at(size_t i) const {
    if (i < polygons.size()) return polygons[i];
    return circles[i - polygons.size()];
  }
};

// World pose of an object as Box2D sees a body: position and rotation, no scale.
inline b2Transform PoseOf(const GameObject& go) {
  Vec3 p = go.transform().position();
  return b2Transform(b2Vec2(p.x, p.y), b2Rot(go.transform().rotation() * kDeg2Rad));
}

// Placement of `object` under `frame` (frame itself or one of its descendants), built from local
// values only so that a moving body does not see rounding changes in it.
// Local space of `object` -> local space of its ancestor `root` (identity when they are one).
inline Mat3 LocalChain(const GameObject& root, const GameObject& object) {
  Mat3 chain;
  for (const GameObject* go = &object; go && go != &root; go = go->parent()) {
    const Transform& t = go->transform();
    chain = Mat3::TRS(t.localPosition().xy(), t.localRotation(), t.localScale().xy()) * chain;
  }
  return chain;
}

inline Mat3 PlacementUnder(const GameObject& frame, const GameObject& object) {
  Vec3 s = frame.transform().lossyScale();
  return Mat3::TRS({0, 0}, 0, s.xy()) * LocalChain(frame, object);
}

inline bool SameMatrix(const Mat3& a, const Mat3& b) {
  return a.a == b.a && a.b == b.b && a.tx == b.tx && a.c == b.c && a.d == b.d && a.ty == b.ty;
}

// An exact copy for queries: Box2D's polygon skin would count near misses as overlaps.
inline b2PolygonShape WithoutSkin(const b2PolygonShape& shape) {
  b2PolygonShape copy = shape;
  copy.m_radius = 0;
  return copy;
}

}  // namespace engine::physics_detail
