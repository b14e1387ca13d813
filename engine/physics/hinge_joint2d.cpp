/*
 * Builds a Box2D revolute joint from limits kept in degrees. The setters store and mark dirty, and
 * the base class's sync calls Build to apply them.
 */
#include "engine/physics/hinge_joint2d.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using physics_detail::ToB2;

void HingeJoint2D::SetUseLimits(bool value) {
  useLimits_ = value;
  MarkDirty();
}

void HingeJoint2D::SetLimits(float lowerDegrees, float upperDegrees) {
  if (!std::isfinite(lowerDegrees) || !std::isfinite(upperDegrees) || lowerDegrees > upperDegrees) {
    Log::Error(Describe() + ": limits must be finite with the lower one first");
    return;
  }
  lower_ = lowerDegrees;
  upper_ = upperDegrees;
  MarkDirty();
}

b2Joint* HingeJoint2D::Build(b2World& world, b2Body* a, b2Body* b) {
  Vec2 worldA, worldB;
  ResolveAnchors(worldA, worldB);
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = a->GetLocalPoint(ToB2(worldA));
  def.localAnchorB = b->GetLocalPoint(ToB2(worldB));
  // The current relative angle becomes zero for the limits. With a at 30 degrees and b at 50,
  // limits of -10 and 10 let b turn between 40 and 60 while a stays put.
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  def.collideConnected = enableCollision();
  def.enableLimit = useLimits_;
  def.lowerAngle = lower_ * kDeg2Rad;
  def.upperAngle = upper_ * kDeg2Rad;
  return world.CreateJoint(&def);
}

}  // namespace engine
