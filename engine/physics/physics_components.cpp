/*
 * Describes the physics components to the component registry, so that templates can set them by
 * property name. Each entry ties a name to accessors or to a small setter, some with a validator
 * that limits the accepted values. The helpers at the top turn template shapes, such as a pair of
 * numbers or a list of point lists, into calls on a collider. Shared properties are registered on
 * a base type and joined to the concrete types through Base.
 */
#include "engine/physics/physics_components.h"

#include <memory>
#include <span>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/parent_constraint.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

// A template writes a surface as [friction, bounciness]; each collider gets its own material.
void SetSurface(Collider2D& collider, Vec2 surface) {
  // A fresh material for each call keeps a later change to one collider's friction from reaching
  // others, which would happen if the pointer were shared.
  auto material = std::make_shared<PhysicsMaterial2D>();
  material->friction = surface.x;
  material->bounciness = surface.y;
  collider.SetSharedMaterial(std::move(material));
}

// An empty string means valid; other text is the error. For example, [0.4, 0.5] passes, while
// [0.4, 1.5] fails on bounciness. NaN fails too, as its comparisons are false.
std::string CheckSurface(const Vec2& s) {
  if (s.x >= 0 && s.y >= 0 && s.y <= 1) return {};
  return "must be [friction of 0 or more, bounciness from 0 to 1]";
}

// Replaces the whole outline: the path count is set first, so that each index written below
// exists.
void SetPaths(PolygonCollider2D& collider, const std::vector<std::vector<Vec2>>& paths) {
  collider.SetPathCount(static_cast<int>(paths.size()));
  // The span only views the points in `paths` and is good for the length of the call.
  for (size_t i = 0; i < paths.size(); ++i)
    collider.SetPath(static_cast<int>(i), std::span<const Vec2>(paths[i].data(), paths[i].size()));
}

// Stops at the first bad path and names it by its index from 0: sizes 4 and 2 give "path 1 needs
// at least 3 points". An empty list passes.
std::string CheckPaths(const std::vector<std::vector<Vec2>>& paths) {
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i].size() < 3) return "path " + std::to_string(i) + " needs at least 3 points";
  return {};
}

}  // namespace

void RegisterPhysicsComponents() {
  // The strings are the spellings a template uses, so renaming one breaks templates that hold it.
  ComponentRegistry::RegisterEnum<RigidbodyType2D>(
      "RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                          {"Kinematic", RigidbodyType2D::Kinematic},
                          {"Static", RigidbodyType2D::Static}});
  ComponentRegistry::RegisterEnum<CollisionDetectionMode2D>(
      "CollisionDetectionMode2D",
      {{"Discrete", CollisionDetectionMode2D::Discrete}, {"Continuous", CollisionDetectionMode2D::Continuous}});

  // Mass must be above zero, while the two drags may be zero. Centre of mass and velocity are
  // given as setters only, with no getter to read them back through the entry.
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D")
      .Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
      .Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated)
      .Property("useAutoMass", &Rigidbody2D::useAutoMass, &Rigidbody2D::SetUseAutoMass)
      .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass, Above(0.0f))
      .Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag, AtLeast(0.0f))
      .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag, AtLeast(0.0f))
      .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
      .Property("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode,
                &Rigidbody2D::SetCollisionDetectionMode)
      .Setter<Vec2>("centerOfMass", [](Rigidbody2D& body, Vec2 c) { body.SetCenterOfMass(c); })
      .Setter<Vec2>("velocity", [](Rigidbody2D& body, Vec2 v) { body.SetVelocity(v); });

  // The surface pair is checked by CheckSurface before SetSurface turns it into a material.
  ComponentRegistry::Register<Collider2D>("Collider2D")
      .Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
      .Property("offset", &Collider2D::offset, &Collider2D::SetOffset)
      .Property("usedByComposite", &Collider2D::usedByComposite, &Collider2D::SetUsedByComposite)
      .Setter<Vec2>("surface", SetSurface, Validator<Vec2>(CheckSurface));

  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D")
      .Base<Collider2D>()
      .Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D")
      .Base<Collider2D>()
      .Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius, Above(0.0f));
  // CheckPaths guards the setter, since a polygon needs three points to enclose an area.
  ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D")
      .Base<Collider2D>()
      .Setter<std::vector<std::vector<Vec2>>>("paths", SetPaths,
                                              Validator<std::vector<std::vector<Vec2>>>(CheckPaths));
  ComponentRegistry::Register<CompositeCollider2D>("CompositeCollider2D").Base<Collider2D>();

  // The template holds a reference, but the joint takes a plain pointer, which is null when the
  // reference is empty.
  ComponentRegistry::Register<Joint2D>("Joint2D")
      .Setter<Ref<Rigidbody2D>>("connectedBody",
                                [](Joint2D& joint, Ref<Rigidbody2D> body) { joint.SetConnectedBody(body.get()); })
      .Property("enableCollision", &Joint2D::enableCollision, &Joint2D::SetEnableCollision);
  ComponentRegistry::Register<AnchoredJoint2D>("AnchoredJoint2D")
      .Base<Joint2D>()
      .Property("anchor", &AnchoredJoint2D::anchor, &AnchoredJoint2D::SetAnchor)
      .Setter<Vec2>("connectedAnchor", [](AnchoredJoint2D& j, Vec2 p) { j.SetConnectedAnchor(p); })
      .Property("autoConfigureConnectedAnchor", &AnchoredJoint2D::autoConfigureConnectedAnchor,
                &AnchoredJoint2D::SetAutoConfigureConnectedAnchor);
  // Limits are one pair in the template, passed on in the same order: [-45, 90] becomes
  // SetLimits(-45, 90).
  ComponentRegistry::Register<HingeJoint2D>("HingeJoint2D")
      .Base<AnchoredJoint2D>()
      .Property("useLimits", &HingeJoint2D::useLimits, &HingeJoint2D::SetUseLimits)
      .Setter<Vec2>("limits", [](HingeJoint2D& j, Vec2 l) { j.SetLimits(l.x, l.y); });
  // Zero is an accepted distance here, unlike the circle's radius, which must be above it.
  ComponentRegistry::Register<DistanceJoint2D>("DistanceJoint2D")
      .Base<AnchoredJoint2D>()
      .Setter<float>("distance", [](DistanceJoint2D& j, float d) { j.SetDistance(d); }, AtLeast(0.0f))
      .Property("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance,
                &DistanceJoint2D::SetAutoConfigureDistance)
      .Property("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly, &DistanceJoint2D::SetMaxDistanceOnly);

  ComponentRegistry::Register<ParentConstraint>("ParentConstraint")
      .Setter<std::vector<Ref<GameObject>>>("sources",
                                            [](ParentConstraint& c, const std::vector<Ref<GameObject>>& sources) {
                                              // Each source gets weight 1, so all listed objects
                                              // start with equal influence. AddSource is called
                                              // without removing earlier sources, so setting this
                                              // property twice on one component calls it again for
                                              // each entry.
                                              for (const auto& s : sources) c.AddSource(ConstraintSource{s, 1});
                                            })
      .Setter<bool>("constraintActive", [](ParentConstraint& c, bool on) { c.SetConstraintActive(on); });
}

}  // namespace engine
