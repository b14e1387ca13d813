#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider2d.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class ForceMode2D { Force, Impulse };

// A body in the 2D simulation. Colliders on its object and below it move with it. Dynamic bodies
// drive their object's transform after each step; moving any object by script moves its body.
// Its mass is the automatic or set mass whatever its type, so a static body keeps the mass and
// centre of mass it had as a dynamic one. The component's enabled flag plays no part: the body
// leaves the simulation when its object is inactive or it is not simulated.
class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;
  std::string TypeName() const override { return "Rigidbody2D"; }

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  // A body that is not simulated has no contacts, triggers or query hits, and its joints are inert.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool value);

  // Automatic mass: area x density 1 of the attached colliders. Otherwise the set mass.
  bool useAutoMass() const { return autoMass_; }
  void SetUseAutoMass(bool value);
  float mass() const;
  void SetMass(float value);
  // Centre of mass in the body's local coordinates; once set it stays until reset, through type
  // and shape changes.
  Vec2 centerOfMass() const;
  void SetCenterOfMass(Vec2 local);
  void ResetCenterOfMass();
  Vec2 worldCenterOfMass() const;
  // Rotational inertia about the centre of mass.
  float inertia() const;

  Vec2 velocity() const;
  void SetVelocity(Vec2 value);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float value);
  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  // Used by attached colliders that have no material of their own.
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

  // Pose of the body (the object's world position and rotation in degrees).
  Vec2 position() const;
  float rotation() const;

  // Force: applied during the next step only. Impulse: an instant change of momentum.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  bool IsAwake() const;
  void WakeUp();

  // Colliders in the simulation that move with this body.
  int GetAttachedColliders(ColliderList& results) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class Joint2D;

  struct MassInfo {
    float area = 0;
    float mass = 1;
    Vec2 center;
    float inertia = 0;  // about the centre
  };

  std::string Describe() const;
  // Makes the Box2D body if it does not exist yet; null while the component is being destroyed.
  b2Body* EnsureBody();
  b2Body* body() const { return body_; }
  bool WantsEnabled() const;
  void UpdateEnabled();
  // Called by the world before each step and query: follow script moves, apply mass.
  void SyncFromTransform();
  void SyncPose();
  void WriteToTransform();
  void InvalidateMass();
  const MassInfo& Mass() const;
  void ApplyMass();
  void Attach(Collider2D* collider);
  void DetachCollider(Collider2D* collider);

  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  bool dying_ = false;

  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  bool autoMass_ = false;
  float setMass_ = 1;
  bool hasCenterOverride_ = false;
  Vec2 centerOverride_;
  Vec2 velocity_;
  float angularVelocity_ = 0;  // degrees per second, while there is no Box2D body
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  std::shared_ptr<PhysicsMaterial2D> material_;

  mutable bool massDirty_ = true;
  mutable MassInfo massInfo_;
  bool massApplied_ = false;

  Vec2 syncedPosition_;  // the transform's pose as last matched with the body
  float syncedRotation_ = 0;
  Vec2 writtenPosition_;  // the body's pose as last written to the transform
  float writtenAngle_ = 0;
  bool badPoseLogged_ = false;
  std::vector<Collider2D*> attached_;
};

}  // namespace engine
