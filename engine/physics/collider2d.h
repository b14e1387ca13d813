#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/contact_filter2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/polygon_decomposition.h"

class b2Body;
class b2Fixture;

namespace engine {

class CompositeCollider2D;
class PhysicsWorld;
class Rigidbody2D;

namespace physics_detail {
struct FrameShapes;
}

using ColliderList = std::vector<Ref<Collider2D>>;

// What a collider is made of in its own local space, offset applied.
struct ColliderGeometry {
  struct Circle {
    Vec2 center;
    float radius = 0;
  };
  std::vector<std::vector<Vec2>> convex;  // pieces b2PolygonShape::Set takes as they are
  std::vector<Circle> circles;
};

// Base of every 2D collider. A collider belongs to the nearest Rigidbody2D on its object or above
// it; without one it is static. Its shape is kept whether or not it is in the simulation, so
// point tests and bounds answer for disabled, inactive and non-simulated colliders too.
class Collider2D : public Component {
 public:
  ~Collider2D() override;
  std::string TypeName() const override { return "Collider2D"; }

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 value);
  // Merged into the composite collider of its body instead of colliding on its own.
  bool usedByComposite() const { return usedByComposite_; }
  void SetUsedByComposite(bool value);
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  float friction() const;
  float bounciness() const;

  // The body this collider moves with, or null when it is static.
  Rigidbody2D* attachedRigidbody() const;
  // The composite this collider feeds, when it is used by one.
  CompositeCollider2D* composite() const;

  // World-space box around the shape; a zero box at the object's position when there is none.
  Bounds bounds() const;
  // Exact point-in-shape test against the current pose.
  bool OverlapPoint(Vec2 worldPoint) const;
  // Whether any of the points, each moved by `offset` into world space, passes OverlapPoint; the
  // same answers, with the pose looked up once and a box test before each exact one.
  bool OverlapAnyPoint(std::span<const Vec2> points, Vec2 offset) const;
  // Colliders in the simulation that overlap this one's shape, this one excluded. Sorted by
  // creation, so repeated runs see the same order. Returns the count.
  int OverlapCollider(const ContactFilter2D& filter, ColliderList& results) const;
  // Colliders whose contact with this one is touching after the last step.
  int GetContacts(ColliderList& results) const;
  int GetContacts(const ContactFilter2D& filter, ColliderList& results) const;
  bool IsTouching(const Collider2D& other) const;

  // Convex pieces (and circles) of the shape, in or out of the simulation.
  int shapeCount() const;
  // Area of the shape in square world units.
  float area() const;
  // True while the collider takes part in the simulation (has shapes there, its body simulated).
  bool inSimulation() const;
  std::uint64_t id() const { return id_; }

 protected:
  Collider2D();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Outline in local space, offset applied: what a composite merges.
  virtual void GetLocalOutline(PolygonPaths& out) const = 0;
  // Convex pieces and circles in local space. By default the outline, decomposed.
  virtual void BuildLocalGeometry(ColliderGeometry& out) const;
  // The local shape changed: rebuild before the next query or step.
  void MarkGeometryDirty();
  // Names the collider in error messages.
  std::string Describe() const;
  // Decomposes paths into convex pieces, logging what had to be dropped.
  void DecomposeInto(const PolygonPaths& paths, ColliderGeometry& out) const;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend class CompositeCollider2D;
  friend struct ContactFilter2D;

  const ColliderGeometry& LocalGeometry() const;
  // Shapes in the frame of `frame` (the body's object, or this object when static); rebuilt when
  // the local shape or the placement under the frame changed. Returns true when rebuilt.
  bool EnsureShapes(const GameObject& frame) const;
  const physics_detail::FrameShapes& Shapes() const;
  const GameObject& FrameObject() const;
  Rigidbody2D* ResolveBody() const;
  bool WantsFixtures() const;
  // Called by the world before each step and query.
  void SyncToWorld();
  void CreateFixtures();
  void DestroyFixtures();
  void Detach();  // leave the current body (fixtures and implicit static body)
  void RefreshMaterial();
  int CachedLayer() const { return layer_; }

  std::uint64_t id_;
  bool isTrigger_ = false;
  bool usedByComposite_ = false;
  Vec2 offset_;
  std::shared_ptr<PhysicsMaterial2D> material_;

  mutable bool localDirty_ = true;
  mutable std::uint64_t localVersion_ = 0;
  mutable ColliderGeometry local_;
  mutable std::unique_ptr<physics_detail::FrameShapes> shapes_;
  mutable bool shapesChanged_ = false;  // shapes rebuilt since the fixtures were made

  bool registered_ = false;  // enabled on an active object
  bool dying_ = false;
  bool fixturesDirty_ = false;
  Rigidbody2D* attached_ = nullptr;  // body whose b2Body holds our fixtures
  b2Body* frameBody_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body of a collider without a Rigidbody2D
  Vec2 ownPosition_;
  float ownRotation_ = 0;
  std::vector<b2Fixture*> fixtures_;
  int layer_ = 0;
  bool fixtureTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
