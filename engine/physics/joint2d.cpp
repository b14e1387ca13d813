/*
 * Keeps a Box2D joint in step with its component's settings. Enabling registers the component with
 * its physics world, and setters raise a dirty flag; SyncToWorld then destroys the old joint and
 * asks the subclass's Build for a new one. For anchored joints, ResolveAnchors gives Build the
 * world points it needs. Disabling releases the joint and unregisters, and a joint that can't be
 * made yet stays dirty for a later sync.
 */
#include "engine/physics/joint2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

// Only an awoken joint ever enters the world, and OnDestroy takes every awoken one out.
Joint2D::~Joint2D() = default;

std::string Joint2D::Describe() const {
  return TypeName() + " on '" + (gameObject() ? gameObject()->Path() : std::string("?")) + "'";
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connected_ = body;
  // Remembers that a body was assigned, so SyncToWorld can tell a destroyed one from none: the
  // first leaves the joint inert, the second ties it to the ground.
  hasConnected_ = body != nullptr;
  refusedLogged_ = false;
  MarkDirty();
}

void Joint2D::SetEnableCollision(bool value) {
  if (enableCollision_ == value) return;
  enableCollision_ = value;
  MarkDirty();
}

bool Joint2D::isActing() const {
  if (!joint_) return false;
  return joint_->GetBodyA()->IsEnabled() && joint_->GetBodyB()->IsEnabled();
}

void Joint2D::Awake() {
  // A joint needs a body on its own object; it comes with one.
  if (!attachedRigidbody()) gameObject()->AddComponent<Rigidbody2D>();
}

void Joint2D::OnEnable() {
  world_ = &PhysicsWorld::Of(*gameObject()->scene()->runtime());
  if (!registered_) {
    registered_ = true;
    world_->Register(this);
  }
  MarkDirty();
}

void Joint2D::OnDisable() {
  Release();
  if (registered_) {
    registered_ = false;
    world_->Unregister(this);
  }
}

// Teardown may run twice, once for disabling and once here: Release skips a null joint, and
// registered_ guards the Unregister call.
void Joint2D::OnDestroy() { OnDisable(); }

void Joint2D::Release() {
  if (joint_ && world_) {
    joint_->GetUserData().pointer = 0;
    world_->box2d().DestroyJoint(joint_);
  }
  joint_ = nullptr;
  dirty_ = true;
}

void Joint2D::SyncToWorld() {
  if (!registered_ || !dirty_) return;
  Release();
  Rigidbody2D* own = attachedRigidbody();
  b2Body* a = own ? own->EnsureBody() : nullptr;
  if (!a) return;  // tried again at the next sync
  b2Body* b = world_->ground();
  if (hasConnected_) {
    Rigidbody2D* other = connected_.get();
    if (!other) return;  // its body is gone: inert for good
    b = other->EnsureBody();
    if (!b) return;
  }
  if (a == b) {
    // Logged once per assigned body; dirty_ stays set, so later syncs come back here.
    if (!refusedLogged_) Log::Error(Describe() + ": a joint cannot connect a body to itself");
    refusedLogged_ = true;
    return;
  }
  joint_ = Build(world_->box2d(), a, b);
  if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  dirty_ = joint_ == nullptr;
}

Vec2 Joint2D::ConnectedToWorld(Vec2 point) const {
  Rigidbody2D* other = connected_.get();
  if (!other) return point;
  return other->transform().TransformPoint(Vec3(point)).xy();
}

Vec2 Joint2D::WorldToConnected(Vec2 world) const {
  Rigidbody2D* other = connected_.get();
  if (!other) return world;
  return other->transform().InverseTransformPoint(Vec3(world)).xy();
}

// ---------------------------------------------------------------- anchored joints

void AnchoredJoint2D::SetAnchor(Vec2 local) {
  if (!IsFinite(local)) {
    Log::Error(Describe() + ": anchor must be finite");
    return;
  }
  anchor_ = local;
  fitted_ = false;
  MarkDirty();
}

// Until ResolveAnchors has fitted the anchor, an automatic one is worked out from the current pose
// at each read; afterwards the fitted value stands until a setter clears fitted_.
Vec2 AnchoredJoint2D::connectedAnchor() const {
  if (autoConfigure_ && !fitted_ && gameObject()) {
    connectedAnchor_ = WorldToConnected(transform().TransformPoint(Vec3(anchor_)).xy());
  }
  return connectedAnchor_;
}

void AnchoredJoint2D::SetConnectedAnchor(Vec2 point) {
  if (!IsFinite(point)) {
    Log::Error(Describe() + ": connected anchor must be finite");
    return;
  }
  connectedAnchor_ = point;
  autoConfigure_ = false;
  MarkDirty();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
  autoConfigure_ = value;
  fitted_ = false;
  MarkDirty();
}

void AnchoredJoint2D::ResolveAnchors(Vec2& worldA, Vec2& worldB) {
  worldA = transform().TransformPoint(Vec3(anchor_)).xy();
  // With the anchor at world (2, 1) and an unrotated, unscaled connected body at (5, 1), the fit
  // stores (-3, 0), which maps back to (2, 1), so both anchors coincide.
  if (autoConfigure_) {
    connectedAnchor_ = WorldToConnected(worldA);
    fitted_ = true;
  }
  worldB = ConnectedToWorld(connectedAnchor_);
}

}  // namespace engine
