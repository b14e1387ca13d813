/*
 * Keeps one Box2D body in step with a game object in both directions. Settings live in the
 * component's own fields, so they can be given before EnsureBody builds the body.
 * SyncFromTransform carries enabled state, script moves and pending mass into the body;
 * WriteToTransform carries the solved pose back. Two remembered poses, synced and written, tell a
 * script's move from the solver's. Mass is computed lazily from the colliders under the object and
 * reaches Box2D through ApplyMass. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

// Whether `object` is active as far as the body at `root` is concerned: every object from it up
// to (not including) the body's own object is active.
bool ActiveBelow(const GameObject& root, const GameObject& object) {
  for (const GameObject* go = &object; go && go != &root; go = go->parent()) {
    if (!go->activeSelf()) return false;
  }
  return true;
}

}  // namespace

std::string Rigidbody2D::Describe() const {
  return "Rigidbody2D on '" + (gameObject() ? gameObject()->Path() : std::string("?")) + "'";
}

Rigidbody2D::~Rigidbody2D() {
  // A body made for a joint or collider before this component ever woke gets no OnDestroy.
  if (body_ && world_) {
    world_->Unregister(this);
    world_->box2d().DestroyBody(body_);
    body_ = nullptr;
  }
}

// ---------------------------------------------------------------- lifecycle

void Rigidbody2D::Awake() { EnsureBody(); }
void Rigidbody2D::OnEnable() { UpdateEnabled(); }
void Rigidbody2D::OnDisable() { UpdateEnabled(); }

void Rigidbody2D::OnDestroy() {
  // Set before anything else: from here EnsureBody builds no new body and WantsEnabled stays
  // false, even if detaching a collider asks for either.
  dying_ = true;
  if (!body_) return;
  {
    // Colliders that stay (only this component goes) move to their next body at the next sync.
    PhysicsWorld::RebuildScope scope(*world_);
    // Iterates over a copy because DetachCollider erases from attached_, which would invalidate a
    // loop running over the member itself.
    auto attached = attached_;
    for (Collider2D* c : attached) c->Detach();
  }
  world_->Unregister(this);
  world_->box2d().DestroyBody(body_);  // its joints say goodbye to their components
  body_ = nullptr;
}

b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  if (dying_ || !gameObject()) return nullptr;
  world_ = &PhysicsWorld::Of(*gameObject()->scene()->runtime());
  Vec3 p = transform().position();
  float r = transform().rotation();
  b2BodyDef def;
  def.type = ToB2(type_);
  // A non-finite pose leaves the definition at the origin with angle 0, since Box2D asserts that a
  // new body's position and angle are valid.
  if (IsFinite(p) && std::isfinite(r)) {
    def.position = ToB2(p.xy());
    def.angle = r * kDeg2Rad;
  }
  if (type_ != RigidbodyType2D::Static) {
    def.linearVelocity = ToB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
  }
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.bullet = detection_ == CollisionDetectionMode2D::Continuous;
  def.enabled = WantsEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->box2d().CreateBody(&def);
  syncedPosition_ = p.xy();
  syncedRotation_ = r;
  // Read back from the body rather than taken from p and r, so WriteToTransform sees no change
  // until the body really moves and degree-to-radian rounding does not leak into the transform.
  writtenPosition_ = FromB2(body_->GetPosition());
  writtenAngle_ = body_->GetAngle();
  world_->Register(this);
  massApplied_ = false;
  ApplyMass();
  return body_;
}

bool Rigidbody2D::WantsEnabled() const {
  return simulated_ && !dying_ && gameObject() && gameObject()->activeInHierarchy();
}

void Rigidbody2D::UpdateEnabled() {
  if (!body_) return;
  bool want = WantsEnabled();
  if (body_->IsEnabled() == want) return;
  // The pose goes in first: a body coming back into the simulation puts its shapes in the broad
  // phase where it stands then, and the object may have moved while it was out.
  if (want) SyncPose();
  body_->SetEnabled(want);
}

// ---------------------------------------------------------------- settings

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type_ == type) return;
  type_ = type;
  if (!body_) return;
  {
    PhysicsWorld::RebuildScope scope(*world_);
    body_->SetType(ToB2(type));
  }
  // Box2D forgets the mass on a type change; ours stays.
  massApplied_ = false;
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool value) {
  simulated_ = value;
  UpdateEnabled();
}

void Rigidbody2D::SetUseAutoMass(bool value) {
  if (autoMass_ == value) return;
  autoMass_ = value;
  InvalidateMass();
}

void Rigidbody2D::SetMass(float value) {
  if (!std::isfinite(value) || !(value > 0)) {
    Log::Error(Describe() + ": mass must be a positive finite number");
    return;
  }
  setMass_ = value;
  if (!autoMass_) InvalidateMass();
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
  if (!IsFinite(local)) {
    Log::Error(Describe() + ": centre of mass must be finite");
    return;
  }
  hasCenterOverride_ = true;
  centerOverride_ = local;
  InvalidateMass();
}

void Rigidbody2D::ResetCenterOfMass() {
  hasCenterOverride_ = false;
  InvalidateMass();
}

void Rigidbody2D::SetVelocity(Vec2 value) {
  if (!IsFinite(value)) {
    Log::Error(Describe() + ": velocity must be finite");
    return;
  }
  velocity_ = value;
  if (body_) body_->SetLinearVelocity(ToB2(value));
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    Log::Error(Describe() + ": angular velocity must be finite");
    return;
  }
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetDrag(float value) {
  if (!std::isfinite(value) || value < 0) {
    Log::Error(Describe() + ": drag must be finite and not negative");
    return;
  }
  drag_ = value;
  if (body_) body_->SetLinearDamping(value);
}

void Rigidbody2D::SetAngularDrag(float value) {
  if (!std::isfinite(value) || value < 0) {
    Log::Error(Describe() + ": angular drag must be finite and not negative");
    return;
  }
  angularDrag_ = value;
  if (body_) body_->SetAngularDamping(value);
}

void Rigidbody2D::SetGravityScale(float value) {
  if (!std::isfinite(value)) {
    Log::Error(Describe() + ": gravity scale must be finite");
    return;
  }
  gravityScale_ = value;
  if (body_) {
    body_->SetGravityScale(value);
    // Box2D does not wake a body for a new gravity scale, so a sleeping one would hang where it
    // is.
    if (type_ == RigidbodyType2D::Dynamic) body_->SetAwake(true);
  }
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  detection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  for (Collider2D* c : attached_) c->RefreshMaterial();
}

// ---------------------------------------------------------------- state

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

Vec2 Rigidbody2D::position() const { return transform().position().xy(); }
float Rigidbody2D::rotation() const { return transform().rotation(); }

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!IsFinite(force)) {
    Log::Error(Describe() + ": force must be finite");
    return;
  }
  b2Body* b = EnsureBody();
  if (!b || type_ != RigidbodyType2D::Dynamic) return;
  // An impulse is divided by the mass right away, so a pending mass must be in place first:
  // impulse 4 on mass 2 adds 2 units per second, but 4 if the body still had mass 1.
  if (!massApplied_) ApplyMass();
  if (mode == ForceMode2D::Impulse) {
    b->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    b->ApplyForceToCenter(ToB2(force), true);
  }
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_ && type_ != RigidbodyType2D::Static) body_->SetAwake(true);
}

int Rigidbody2D::GetAttachedColliders(ColliderList& results) const {
  results.clear();
  if (world_) world_->SyncTransforms();
  std::vector<Collider2D*> sorted = attached_;
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->id() < b->id(); });
  for (Collider2D* c : sorted)
    if (c->inSimulation()) results.emplace_back(c);
  return static_cast<int>(results.size());
}

void Rigidbody2D::Attach(Collider2D* collider) {
  if (std::find(attached_.begin(), attached_.end(), collider) == attached_.end())
    attached_.push_back(collider);
}

void Rigidbody2D::DetachCollider(Collider2D* collider) { std::erase(attached_, collider); }

// ---------------------------------------------------------------- mass

void Rigidbody2D::InvalidateMass() {
  // Two separate flags: massDirty_ says the cached MassInfo is out of date, while a false
  // massApplied_ says the body has yet to receive it. The next SyncFromTransform or AddForce on a
  // dynamic body passes it on.
  massDirty_ = true;
  massApplied_ = false;
}

// The collider walk runs even when the cache is clean, because EnsureShapes may find a moved
// collider and mark the mass dirty; testing massDirty_ before it could return stale numbers.
const Rigidbody2D::MassInfo& Rigidbody2D::Mass() const {
  std::vector<Collider2D*> contributing;
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) {
    if (c->dying_ || !c->enabled() || c->ResolveBody() != this) continue;
    if (c->usedByComposite() && c->composite()) continue;
    if (!ActiveBelow(*gameObject(), *c->gameObject())) continue;
    c->EnsureShapes(*gameObject());  // a collider moved under the body marks the mass dirty
    contributing.push_back(c);
  }
  if (!massDirty_) return massInfo_;
  float area = 0;
  b2Vec2 weighted(0, 0);
  float inertiaAtOrigin = 0;
  for (Collider2D* c : contributing) {
    const auto& shapes = *c->shapes_;
    for (size_t i = 0; i < shapes.count(); ++i) {
      b2MassData md;
      // Density 1 makes each shape's mass equal its area. md.I is about the body's origin, not the
      // shape's centre, so the inertias can simply be added.
      shapes.at(i).ComputeMass(&md, 1.0f);
      area += md.mass;
      weighted += md.mass * md.center;
      inertiaAtOrigin += md.I;
    }
  }
  MassInfo info;
  info.area = area;
  // Two unit squares centred at x = 0 and x = 2 give area 2, weighted (2, 0) and centroid (1, 0).
  // Their inertia about the origin is 1/6 + 1/6 + 4 = 4.333, and taking off 2 * 1 leaves 2.333
  // about the centroid. The max guards against rounding below zero.
  Vec2 centroid = area > 0 ? FromB2(weighted) / area : Vec2{};
  float inertiaAtCentroid = area > 0 ? std::max(0.0f, inertiaAtOrigin - area * centroid.SqrLength()) : 0.0f;
  info.mass = autoMass_ ? area : setMass_;
  // Inertia scales with mass: the 2.333 above becomes 7 when a set mass of 6 is spread over area
  // 2. Without area there is nothing to spread, so it is 0.
  info.inertia = area > 0 ? inertiaAtCentroid * (info.mass / area) : 0.0f;
  info.center = centroid;
  if (hasCenterOverride_) {
    info.center = centerOverride_;
    // Parallel axis theorem: moving the centre from (1, 0) to (0, 0) adds 6 * 1, so 7 becomes 13.
    if (area > 0) info.inertia += info.mass * (centroid - centerOverride_).SqrLength();
  }
  massInfo_ = info;
  massDirty_ = false;
  return massInfo_;
}

float Rigidbody2D::mass() const { return Mass().mass; }
Vec2 Rigidbody2D::centerOfMass() const { return Mass().center; }
float Rigidbody2D::inertia() const { return Mass().inertia; }

Vec2 Rigidbody2D::worldCenterOfMass() const {
  return FromB2(b2Mul(physics_detail::PoseOf(*gameObject()), ToB2(Mass().center)));
}

void Rigidbody2D::ApplyMass() {
  if (!body_) return;
  if (type_ != RigidbodyType2D::Dynamic) {
    massApplied_ = true;  // Box2D gives other types no mass; ours is kept for when it is dynamic again
    return;
  }
  const MassInfo& m = Mass();
  b2MassData md;
  // Automatic mass with no collider area is 0, which a dynamic body cannot have; it gets 1 while
  // mass() still reports 0.
  md.mass = m.mass > 0 ? m.mass : 1.0f;
  md.center = ToB2(m.center);
  md.I = 0;
  if (m.inertia > 0) {
    // Box2D takes inertia about the origin and shifts it back; keep that difference positive.
    float shift = md.mass * b2Dot(md.center, md.center);
    // With a distant centre the sum can round the inertia away, and Box2D asserts that the
    // difference is above zero. Inertia 0.5 with shift 16777216 sums to 16777216 in float; one
    // nextafter step gives 16777218 and a difference of 2. If 64 steps are not enough, md.I stays
    // 0.
    float atOrigin = m.inertia + shift;
    for (int i = 0; i < 64 && !(atOrigin - shift > 0.0f); ++i) atOrigin = std::nextafter(atOrigin, INFINITY);
    if (atOrigin - shift > 0.0f) md.I = atOrigin;
  }
  body_->SetMassData(&md);
  massApplied_ = true;
}

// ---------------------------------------------------------------- transform sync

void Rigidbody2D::SyncFromTransform() {
  if (!body_) return;
  UpdateEnabled();
  SyncPose();
  if (!massApplied_) ApplyMass();
}

void Rigidbody2D::SyncPose() {
  Vec3 p = transform().position();
  float r = transform().rotation();
  // The exact comparison is against the last matched pose, so an object no script has moved leaves
  // the body's sleep and solver pose alone.
  if (p.xy() != syncedPosition_ || r != syncedRotation_) {
    if (!IsFinite(p) || !std::isfinite(r)) {
      if (!badPoseLogged_) {
        Log::Error(Describe() + ": object moved to a non-finite pose; body kept");
        badPoseLogged_ = true;
      }
      return;
    }
    badPoseLogged_ = false;
    body_->SetTransform(ToB2(p.xy()), r * kDeg2Rad);
    // SetTransform does not wake a body, and a sleeping one moved off its support would otherwise
    // float.
    if (type_ != RigidbodyType2D::Static) body_->SetAwake(true);
    syncedPosition_ = p.xy();
    syncedRotation_ = r;
    writtenPosition_ = FromB2(body_->GetPosition());
    writtenAngle_ = body_->GetAngle();
  }
}

void Rigidbody2D::WriteToTransform() {
  if (!body_ || !body_->IsEnabled() || type_ == RigidbodyType2D::Static) return;
  Vec2 p = FromB2(body_->GetPosition());
  float a = body_->GetAngle();
  // A sleeping or unmoved body writes nothing, which spares the transform a needless round trip
  // through radians.
  if (p == writtenPosition_ && a == writtenAngle_) return;
  writtenPosition_ = p;
  writtenAngle_ = a;
  Transform& t = transform();
  t.SetPositionAndRotation({p.x, p.y, t.position().z}, a * kRad2Deg);
  // Keep what the transform reads back, so only a script move differs from it next time.
  syncedPosition_ = t.position().xy();
  syncedRotation_ = t.rotation();
}

}  // namespace engine
