#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// Base of the joints: ties the body on its own object (added if missing) to a connected body, or
// to a fixed point of the world when there is none. The joint exists in the simulation while it
// is enabled on an active object; it is inert while either body is out of the simulation. A
// joint whose connected body has been destroyed stays inert rather than pinning to the world.
class Joint2D : public Component {
 public:
  ~Joint2D() override;
  std::string TypeName() const override { return "Joint2D"; }

  // The body on the joint's own object.
  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  // Whether the two bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool value);
  // True while the joint acts in the simulation (made, both bodies simulated).
  bool isActing() const;

 protected:
  Joint2D() = default;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Settings changed: the Box2D joint is made again before the next step or query.
  void MarkDirty() { dirty_ = true; }
  bool hasConnectedBody() const { return hasConnected_; }
  // Makes the Box2D joint between a (own body) and b (connected body or the world's ground).
  virtual b2Joint* Build(b2World& world, b2Body* a, b2Body* b) = 0;
  // World position of a point in the connected body's local space (or of a world point).
  Vec2 ConnectedToWorld(Vec2 point) const;
  Vec2 WorldToConnected(Vec2 world) const;
  std::string Describe() const;

 private:
  friend class PhysicsWorld;

  void SyncToWorld();
  void Release();
  void OnBox2DJointGone() {
    joint_ = nullptr;
    dirty_ = true;
  }

  Ref<Rigidbody2D> connected_;
  bool hasConnected_ = false;
  bool enableCollision_ = false;
  b2Joint* joint_ = nullptr;
  bool dirty_ = true;
  bool registered_ = false;
  bool refusedLogged_ = false;
  PhysicsWorld* world_ = nullptr;
};

// A joint with an anchor on each side. The anchor is in the joint object's local space; the
// connected anchor in the connected body's local space, or in world space without one. With
// automatic configuration the connected anchor is fitted to the current pose whenever the joint
// is made, so a joint made at run time holds the bodies where they are.
class AnchoredJoint2D : public Joint2D {
 public:
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 local);
  Vec2 connectedAnchor() const;
  void SetConnectedAnchor(Vec2 point);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool value);

 protected:
  explicit AnchoredJoint2D(bool autoConfigure) : autoConfigure_(autoConfigure) {}
  // World positions of both anchors, fitting the connected one first when configured to.
  void ResolveAnchors(Vec2& worldA, Vec2& worldB);

 private:
  Vec2 anchor_;
  mutable Vec2 connectedAnchor_;
  bool autoConfigure_;
  mutable bool fitted_ = false;
};

}  // namespace engine
