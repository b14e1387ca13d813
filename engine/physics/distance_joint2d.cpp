/*
 * Builds a Box2D distance joint from stored settings. The setters only store a value and mark the
 * joint dirty, so a change takes effect when the base class next calls Build.
 */
#include "engine/physics/distance_joint2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using physics_detail::ToB2;

float DistanceJoint2D::distance() const { return distance_; }

void DistanceJoint2D::SetDistance(float value) {
  if (!std::isfinite(value) || value < 0) {
    Log::Error(Describe() + ": distance must be finite and not negative");
    return;
  }
  distance_ = value;
  // An explicit length ends automatic mode, or the next Build would overwrite it with the measured
  // one.
  autoDistance_ = false;
  MarkDirty();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool value) {
  autoDistance_ = value;
  MarkDirty();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
  maxOnly_ = value;
  MarkDirty();
}

b2Joint* DistanceJoint2D::Build(b2World& world, b2Body* a, b2Body* b) {
  Vec2 worldA, worldB;
  ResolveAnchors(worldA, worldB);
  if (autoDistance_) distance_ = Vec2::Distance(worldA, worldB);
  // SetDistance accepts zero, so the length given to Box2D is raised to at least its linear slop,
  // while distance_ keeps the value as set.
  float length = std::max(distance_, b2_linearSlop);
  b2DistanceJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = a->GetLocalPoint(ToB2(worldA));
  def.localAnchorB = b->GetLocalPoint(ToB2(worldB));
  def.length = length;
  def.minLength = maxOnly_ ? b2_linearSlop : length;
  def.maxLength = length;
  def.collideConnected = enableCollision();
  return world.CreateJoint(&def);
}

}  // namespace engine
