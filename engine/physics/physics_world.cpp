/*
 * Runs the Box2D world behind the physics components: it steps it, copies poses in and out,
 * reports contacts and answers overlap queries. A step first pulls transforms into Box2D, then
 * solves, clamps speeds, writes poses back and finally delivers messages. Box2D's contact
 * callbacks only record events during the solve, as game code must not change the world while it
 * is locked. Pairs of touching colliders are tracked by id across steps, so that many fixture
 * contacts become one enter and one exit. Queries sync transforms first and return colliders in id
 * order.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

using physics_detail::FrameShapes;
using physics_detail::FromB2;
using physics_detail::ToB2;

namespace {

// Solver passes for each step: more give stiffer stacks and joints but cost time.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The fixture's user data carries its collider's address. Null means that no collider owns the
// fixture, so callers test for it.
Collider2D* OwnerOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Guards both the index into masks_ and the bit shift, which is undefined for a negative count.
bool ValidLayer(int layer) { return layer >= 0 && layer < Layers::kCount; }

// Overlap of two shapes with the polygon skin taken off both, so touching means touching.
bool ExactOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, int childB,
                  const b2Transform& xfB) {
  // The copies must outlive the call below, as sa and sb may point at them. Circles are used as
  // they are, because their radius is their real size and not a skin.
  b2PolygonShape pa, pb;
  const b2Shape* sa = &a;
  const b2Shape* sb = &b;
  if (a.GetType() == b2Shape::e_polygon) {
    pa = physics_detail::WithoutSkin(static_cast<const b2PolygonShape&>(a));
    sa = &pa;
  }
  if (b.GetType() == b2Shape::e_polygon) {
    pb = physics_detail::WithoutSkin(static_cast<const b2PolygonShape&>(b));
    sb = &pb;
  }
  // Child 0 is enough for the first shape, as query shapes are polygons or circles, which have a
  // single child.
  return b2TestOverlap(sa, 0, sb, childB, xfA, xfB);
}

// Gathers the broad phase's candidates. Returning true keeps the query going; false would stop it
// at the first fixture.
class FixtureCollector : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    fixtures.push_back(fixture);
    return true;
  }
  std::vector<b2Fixture*> fixtures;
};

// Box2D's query order depends on its internal tree. Sorting by id makes the results repeatable and
// decides which collider the single-result queries pick.
void SortById(std::vector<Collider2D*>& found) {
  std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->id() < b->id(); });
}

// Replaces the old contents of `results` and returns the new count.
int Fill(const std::vector<Collider2D*>& found, ColliderList& results) {
  results.clear();
  for (Collider2D* c : found) results.emplace_back(c);
  return static_cast<int>(results.size());
}

// Every component that hears about a collider: those on its object, then those on its body's.
std::vector<Ref<Component>> Receivers(Collider2D& collider) {
  // The list is a snapshot of references, so a handler that adds or removes components doesn't
  // disturb the loop that walks it.
  std::vector<Ref<Component>> out;
  for (const auto& c : collider.gameObject()->components()) out.emplace_back(c.get());
  Rigidbody2D* body = collider.attachedRigidbody();
  // When the body sits on the collider's own object its components are already in the list; adding
  // them again would send each message twice.
  if (body && body->gameObject() != collider.gameObject()) {
    for (const auto& c : body->gameObject()->components()) out.emplace_back(c.get());
  }
  return out;
}

}  // namespace

GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// ---------------------------------------------------------------- Box2D callbacks (record only)

class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& world) : world_(world) {}
  void BeginContact(b2Contact* contact) override { world_.BeginContact(contact); }
  void EndContact(b2Contact* contact) override { world_.EndContact(contact); }

 private:
  PhysicsWorld& world_;
};

// Decides whether two fixtures may make a contact. Fixtures of one collider never meet each other,
// and those without an owner meet nothing; for the rest the layer matrix decides.
class PhysicsWorld::Filter : public b2ContactFilter {
 public:
  explicit Filter(PhysicsWorld& world) : world_(world) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider2D* ca = OwnerOf(a);
    Collider2D* cb = OwnerOf(b);
    if (!ca || !cb || ca == cb) return false;
    return world_.LayersCollide(ca->CachedLayer(), cb->CachedLayer());
  }

 private:
  PhysicsWorld& world_;
};

class PhysicsWorld::Destruction : public b2DestructionListener {
 public:
  // Box2D destroys a body's joints along with the body. The owning component must hear of it, or
  // it would keep a pointer to freed memory.
  void SayGoodbye(b2Joint* joint) override {
    if (auto* owner = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) owner->OnBox2DJointGone();
  }
  void SayGoodbye(b2Fixture*) override {}
};

// ---------------------------------------------------------------- the world

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)),
      destruction_(std::make_unique<Destruction>()) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  world_->SetDestructionListener(destruction_.get());
  b2BodyDef def;
  def.type = b2_staticBody;
  ground_ = world_->CreateBody(&def);
  // At the start every layer collides with every other.
  masks_.fill(kAllLayers);
  // The mode is tested on each fixed step, so switching it takes effect without adding or removing
  // the hook.
  hookToken_ = runtime_.AddFixedStepHook([this] {
    if (mode_ == SimulationMode2D::FixedUpdate) Step(runtime_.fixedDeltaTime());
  });
}

PhysicsWorld::~PhysicsWorld() {
  // The hook captures `this`, so it must go before the world does. The listeners are then detached
  // so that teardown doesn't call back into a half-destroyed object.
  runtime_.RemoveFixedStepHook(hookToken_);
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) { return runtime.Extension<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current() {
  Runtime* rt = Runtime::Current();
  return rt ? &Of(*rt) : nullptr;
}

// True during a step, when Box2D forbids creating or destroying bodies and fixtures.
bool PhysicsWorld::locked() const { return stepping_ || world_->IsLocked(); }

Vec2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 value) {
  if (!IsFinite(value)) {
    Log::Error("physics: gravity must be finite; kept the old one");
    return;
  }
  world_->SetGravity(ToB2(value));
  // Sleeping bodies are skipped by the solver, so without a wake-up a resting body would ignore
  // the new gravity.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
  }
}

float PhysicsWorld::fixedDeltaTime() const { return runtime_.fixedDeltaTime(); }
void PhysicsWorld::SetFixedDeltaTime(float seconds) { runtime_.SetFixedDeltaTime(seconds); }

void PhysicsWorld::SetMaxTranslationSpeed(float unitsPerStep) {
  // Writing the test as !(x > 0) refuses zero and negative values, and NaN as well.
  if (!std::isfinite(unitsPerStep) || !(unitsPerStep > 0)) {
    Log::Error("physics: maximum translation speed must be a positive finite number");
    return;
  }
  maxTranslation_ = unitsPerStep;
}

void PhysicsWorld::SetMaxRotationSpeed(float degreesPerStep) {
  if (!std::isfinite(degreesPerStep) || !(degreesPerStep > 0)) {
    Log::Error("physics: maximum rotation speed must be a positive finite number");
    return;
  }
  maxRotation_ = degreesPerStep;
}

// ---------------------------------------------------------------- stepping

bool PhysicsWorld::Simulate(float seconds) {
  if (mode_ != SimulationMode2D::Script) {
    Log::Error("physics: Simulate is for script mode; the engine steps this world itself");
    return false;
  }
  // A handler that calls Simulate would start a step while events are still being delivered, so
  // both flags are checked.
  if (stepping_ || delivering_) {
    Log::Error("physics: Simulate called from inside a physics step or message");
    return false;
  }
  if (!std::isfinite(seconds) || !(seconds > 0)) {
    Log::Error("physics: Simulate needs a positive finite time");
    return false;
  }
  Step(seconds);
  return true;
}

void PhysicsWorld::Step(float seconds) {
  // Repeats the checks of Simulate without a message, since the fixed step hook comes here
  // directly.
  if (stepping_ || delivering_ || !std::isfinite(seconds) || !(seconds > 0)) return;
  // Must run before stepping_ is set, because it does nothing while the world is locked.
  SyncTransforms();
  stepping_ = true;
  world_->Step(seconds, kVelocityIterations, kPositionIterations);
  stepping_ = false;
  // Counted before ResolveSuspendedPairs, which compares against it: a pair suspended at count 5
  // is settled once this step makes it 6.
  ++steps_;
  ClampSpeeds(seconds);
  WriteBackTransforms();
  ResolveSuspendedPairs();
  // Comes last, so that handlers see final poses and may change the world, which is unlocked by
  // now.
  DeliverEvents();
}

void PhysicsWorld::ClampSpeeds(float seconds) {
  // The limits are per step and Box2D's speeds are per second, hence the division: 100 units per
  // step at 0.02 s allow 5000 units per second.
  float maxSpeed = maxTranslation_ / seconds;
  float maxTurn = maxRotation_ * kDeg2Rad / seconds;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // Static bodies don't move, and a sleeping one has no speed to clamp.
    if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
    b2Vec2 v = b->GetLinearVelocity();
    float speed = v.Length();
    // Scaling the whole vector lowers the speed but keeps its direction.
    if (speed > maxSpeed) b->SetLinearVelocity((maxSpeed / speed) * v);
    float w = b->GetAngularVelocity();
    // copysign keeps the direction of the spin.
    if (std::fabs(w) > maxTurn) b->SetAngularVelocity(std::copysign(maxTurn, w));
  }
}

void PhysicsWorld::WriteBackTransforms() {
  // Parents first, so a child body's pose is written over its parent's final one.
  std::vector<std::pair<int, Rigidbody2D*>> order;
  order.reserve(bodies_.size());
  for (Rigidbody2D* body : bodies_) {
    int depth = 0;
    // Depth is the number of ancestors, so a root object has 0.
    for (GameObject* go = body->gameObject()->parent(); go; go = go->parent()) ++depth;
    order.emplace_back(depth, body);
  }
  // A stable sort keeps bodies of equal depth in the order they were registered.
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [depth, body] : order) body->WriteToTransform();
}

void PhysicsWorld::SyncTransforms() {
  if (locked()) return;
  // The order matters: bodies take their poses first, colliders then build on them, and joints
  // come last, when both are up to date. The loops go by index and read the size each time, so a
  // list that grows meanwhile doesn't invalidate them.
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncFromTransform();
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->SyncToWorld();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    // Box2D recomputes a body's mass data when fixtures come and go, so mass is applied after the
    // colliders.
    if (!bodies_[i]->massApplied_) bodies_[i]->ApplyMass();
  }
  for (size_t i = 0; i < joints_.size(); ++i) joints_[i]->SyncToWorld();
  if (proxiesChanged_) {
    // Box2D queues new fixtures for pairing and searches that queue linearly when one is
    // destroyed; pair them now so rebuilds between steps stay cheap. Step does the same first.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    proxiesChanged_ = false;
  }
}

// ---------------------------------------------------------------- contacts and events

void PhysicsWorld::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = OwnerOf(fa);
  Collider2D* b = OwnerOf(fb);
  if (!a || !b || a == b) return;
  // The lower id always comes first, so a pair has one key whichever fixture Box2D names first.
  // `swapped` is remembered to put the normal and the bodies right below.
  bool swapped = a->id() > b->id();
  if (swapped) std::swap(a, b);
  bool trigger = fa->IsSensor() || fb->IsSensor();
  PairState& st = pairs_[{a->id(), b->id()}];
  if (!st.a) {
    st.a = a;
    st.b = b;
  }
  // Counts fixture contacts, not colliders. If a collider of three polygons rests on a box with
  // all three, the count goes 1, 2, 3 and only the first one makes an event.
  if (++st.touching > 1) return;
  // The pair lost its contacts in a rebuild and has now found one again. If it changed between
  // trigger and solid meanwhile, the old kind gets its exit before the new kind's enter.
  if (st.suspended) {
    st.suspended = false;
    if (st.trigger == trigger) return;  // rebuilt, and still touching: nothing to tell
    PendingEvent exit;
    exit.kind = st.trigger ? PendingEvent::Kind::TriggerExit : PendingEvent::Kind::CollisionExit;
    exit.a = a;
    exit.b = b;
    exit.aId = a->id();
    exit.bId = b->id();
    events_.push_back(exit);
  }
  st.trigger = trigger;
  // Keeps DeliverEvents from sending a stay in the same step as the enter.
  st.enteredThisStep = true;
  PendingEvent ev;
  ev.a = a;
  ev.b = b;
  ev.kind = trigger ? PendingEvent::Kind::TriggerEnter : PendingEvent::Kind::CollisionEnter;
  if (!trigger) {
    // Points, normal and velocities are copied now, because the contact may have changed or gone
    // when the event is delivered. Sensors have no contact points, so triggers skip this.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    ev.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    for (int i = 0; i < ev.pointCount; ++i) ev.points[i] = FromB2(wm.points[i]);
    Vec2 normal = FromB2(wm.normal);  // Box2D's runs from fixture A to fixture B
    // After this the normal runs from `a`, the lower id, to `b`.
    ev.normal = swapped ? -normal : normal;
    b2Body* bodyA = (swapped ? fb : fa)->GetBody();
    b2Body* bodyB = (swapped ? fa : fb)->GetBody();
    // With no contact point the velocities are compared at the centre of mass of `a`'s body.
    b2Vec2 at = ev.pointCount > 0 ? wm.points[0] : bodyA->GetWorldCenter();
    // Velocity of `b` as seen from `a`: if `a` moves at 3 and `b` at 1 along x, without spin, this
    // is -2.
    ev.relativeVelocity =
        FromB2(bodyB->GetLinearVelocityFromWorldPoint(at) - bodyA->GetLinearVelocityFromWorldPoint(at));
  }
  events_.push_back(ev);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  Collider2D* a = OwnerOf(contact->GetFixtureA());
  Collider2D* b = OwnerOf(contact->GetFixtureB());
  if (!a || !b || a == b) return;
  if (a->id() > b->id()) std::swap(a, b);
  auto it = pairs_.find({a->id(), b->id()});
  if (it == pairs_.end()) return;
  PairState& st = it->second;
  // Other fixtures of the two colliders still touch, so the pair goes on.
  if (--st.touching > 0) return;
  // During a rebuild the fixtures are destroyed only to be made again. The exit is held back until
  // a later step shows whether they still touch.
  if (rebuilding_ > 0) {
    st.suspended = true;
    st.suspendedAt = steps_;
    return;
  }
  PendingEvent ev;
  ev.kind = st.trigger ? PendingEvent::Kind::TriggerExit : PendingEvent::Kind::CollisionExit;
  ev.a = st.a;
  ev.b = st.b;
  // Ids are stored beside the references, because a collider may be destroyed before delivery and
  // could then no longer be asked for its id.
  ev.aId = it->first.first;
  ev.bId = it->first.second;
  events_.push_back(ev);
  pairs_.erase(it);
}

void PhysicsWorld::ResolveSuspendedPairs() {
  std::vector<PendingEvent> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    PairState& st = it->second;
    // BeginContact clears `suspended` on pairs that touch again, so what is left here has really
    // parted. The step comparison gives a rebuilt pair one full step to find its contacts.
    if (st.suspended && st.touching == 0 && st.suspendedAt < steps_) {
      PendingEvent ev;
      ev.kind = st.trigger ? PendingEvent::Kind::TriggerExit : PendingEvent::Kind::CollisionExit;
      ev.a = st.a;
      ev.b = st.b;
      ev.aId = it->first.first;
      ev.bId = it->first.second;
      exits.push_back(ev);
      // erase returns the next entry, so the loop must not advance the iterator as well.
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // They stopped touching when they were rebuilt, before this step's news.
  events_.insert(events_.begin(), exits.begin(), exits.end());
}

void PhysicsWorld::DeliverEvents() {
  delivering_ = true;
  // Events are moved out first, because handlers can destroy colliders and so record new ones.
  // Those land in the emptied events_ and wait for the next delivery.
  std::vector<PendingEvent> events = std::move(events_);
  events_.clear();
  // Stays are collected before any handler runs, as handlers may change pairs_ while it would be
  // walked.
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> stays;
  for (auto& [key, st] : pairs_) {
    // Only triggers get stay messages, and only while touching, not waiting on a rebuild and not
    // new in this step.
    if (st.trigger && st.touching > 0 && !st.suspended && !st.enteredThisStep) stays.emplace_back(st.a, st.b);
    st.enteredThisStep = false;
  }

  // Handlers may destroy either side at once, so each call checks both are still there.
  auto sendTrigger = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other, auto message) {
    if (!self || !other) return;
    for (auto& receiver : Receivers(*self)) {
      // Looked up again for each receiver, since the one before may have destroyed the other
      // collider.
      Collider2D* o = other.get();
      if (Component* c = receiver.get(); c && o) (c->*message)(o);
    }
  };
  // A side destroyed while touching can only be named by its id: its memory is gone.
  auto sendDestroyedExit = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other,
                              std::uint64_t otherId) {
    // Runs only when this side is alive and the other is gone, the case in which sendTrigger
    // returns early.
    if (!self || other) return;
    for (auto& receiver : Receivers(*self)) {
      if (Component* c = receiver.get(); c && self) c->OnTriggerExitDestroyed2D(otherId);
    }
  };
  auto sendCollision = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other, const PendingEvent& ev,
                          bool selfIsA, bool enter) {
    if (!self || !other) return;
    for (auto& receiver : Receivers(*self)) {
      Component* c = receiver.get();
      if (!c || !self || !other) continue;
      Collision2D col;
      col.collider = other.get();
      col.otherCollider = self.get();
      col.rigidbody = col.collider->attachedRigidbody();
      col.otherRigidbody = col.otherCollider->attachedRigidbody();
      // The stored velocity is that of `b` relative to `a`, so it is negated when `b` is the
      // receiver.
      col.relativeVelocity = selfIsA ? ev.relativeVelocity : -ev.relativeVelocity;
      // Each receiver gets a normal that points towards its own collider. With `a` to the left of
      // `b` the stored normal is (1, 0): `a` receives (-1, 0) and `b` receives (1, 0).
      Vec2 normal = selfIsA ? -ev.normal : ev.normal;
      for (int i = 0; i < ev.pointCount; ++i) col.contacts.push_back({ev.points[i], normal});
      if (enter) {
        c->OnCollisionEnter2D(col);
      } else {
        c->OnCollisionExit2D(col);
      }
    }
  };

  using Kind = PendingEvent::Kind;
  for (const PendingEvent& ev : events) {
    switch (ev.kind) {
      case Kind::TriggerEnter:
        sendTrigger(ev.a, ev.b, &Component::OnTriggerEnter2D);
        sendTrigger(ev.b, ev.a, &Component::OnTriggerEnter2D);
        break;
      case Kind::TriggerExit:
        sendTrigger(ev.a, ev.b, &Component::OnTriggerExit2D);
        sendTrigger(ev.b, ev.a, &Component::OnTriggerExit2D);
        sendDestroyedExit(ev.a, ev.b, ev.bId);
        sendDestroyedExit(ev.b, ev.a, ev.aId);
        break;
      case Kind::CollisionEnter:
        sendCollision(ev.a, ev.b, ev, true, true);
        sendCollision(ev.b, ev.a, ev, false, true);
        break;
      case Kind::CollisionExit:
        sendCollision(ev.a, ev.b, ev, true, false);
        sendCollision(ev.b, ev.a, ev, false, false);
        break;
    }
  }
  // Stays go out after all enters and exits. sendTrigger skips a pair if one of those handlers
  // destroyed a side.
  for (auto& [a, b] : stays) {
    sendTrigger(a, b, &Component::OnTriggerStay2D);
    sendTrigger(b, a, &Component::OnTriggerStay2D);
  }
  delivering_ = false;
}

// ---------------------------------------------------------------- layer matrix

std::uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
  if (!ValidLayer(layer)) {
    Log::Error("physics: layer " + std::to_string(layer) + " is not in 0..31");
    return 0;
  }
  return masks_[layer];
}

void PhysicsWorld::SetLayerCollisionMask(int layer, std::uint32_t mask) {
  if (!ValidLayer(layer)) {
    Log::Error("physics: layer " + std::to_string(layer) + " is not in 0..31");
    return;
  }
  masks_[layer] = mask;
  // The matrix must stay symmetric, so each other layer's bit for this one is set to match. For
  // layer 3 and mask 0b101, layers 0 and 2 gain bit 3 and the rest lose it.
  for (int j = 0; j < Layers::kCount; ++j) {
    if ((mask >> j) & 1u) {
      masks_[j] |= 1u << layer;
    } else {
      masks_[j] &= ~(1u << layer);
    }
  }
  RefilterAll();
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
    Log::Error("physics: layers " + std::to_string(layer1) + " and " + std::to_string(layer2) +
               " are not both in 0..31");
    return;
  }
  // Both halves are changed together; for a layer paired with itself they are the same bit.
  if (ignore) {
    masks_[layer1] &= ~(1u << layer2);
    masks_[layer2] &= ~(1u << layer1);
  } else {
    masks_[layer1] |= 1u << layer2;
    masks_[layer2] |= 1u << layer1;
  }
  RefilterAll();
}

// A layer out of range never collides, so it reads as ignored here, without an error.
bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  return !LayersCollide(layer1, layer2);
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  // Bit layer2 of layer1's mask: with a mask of 0b100, layer 2 gives true and layer 1 gives false.
  return ((masks_[layer1] >> layer2) & 1u) != 0;
}

// Box2D keeps the filter's earlier answer for existing contacts. Refilter makes it ask again, so
// that a mask change also reaches colliders that already touch.
void PhysicsWorld::RefilterAll() {
  for (Collider2D* c : colliders_) {
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::QueryShapes(const Collider2D* self, const FrameShapes& shapes, const b2Transform& xf,
                               const ContactFilter2D& filter, ColliderList& results) {
  std::vector<Collider2D*> found;
  FixtureCollector collector;
  for (size_t i = 0; i < shapes.count(); ++i) {
    const b2Shape& shape = shapes.at(i);
    b2AABB box;
    // The bounding box only narrows the search, as the tree's boxes are larger than the shapes.
    // ExactOverlap decides below.
    shape.ComputeAABB(&box, xf, 0);
    collector.fixtures.clear();
    world_->QueryAABB(&collector, box);
    for (b2Fixture* f : collector.fixtures) {
      Collider2D* other = OwnerOf(f);
      // `self` is null for free-standing shapes, and then no collider is left out.
      if (!other || other == self || !filter.Accepts(*other)) continue;
      // Several fixtures may belong to one collider, which must be listed once.
      if (std::find(found.begin(), found.end(), other) != found.end()) continue;
      bool hit = false;
      for (int child = 0; child < f->GetShape()->GetChildCount() && !hit; ++child)
        hit = ExactOverlap(shape, xf, *f->GetShape(), child, f->GetBody()->GetTransform());
      if (hit) found.push_back(other);
    }
  }
  SortById(found);
  Fill(found, results);
}

int PhysicsWorld::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                                  ColliderList& results) {
  // Brings in transforms set since the last step. It comes before Shapes and the pose are read, so
  // that both sides of the test are current.
  SyncTransforms();
  const FrameShapes& shapes = collider.Shapes();
  b2Transform xf = physics_detail::PoseOf(collider.FrameObject());
  QueryShapes(&collider, shapes, xf, filter, results);
  return static_cast<int>(results.size());
}

int PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, const ContactFilter2D& filter,
                                ColliderList& results) {
  // Cleared before the checks, so a refused query doesn't leave old results behind.
  results.clear();
  if (!IsFinite(center) || !IsFinite(size) || !std::isfinite(angleDegrees)) {
    Log::Error("physics: box query with a non-finite centre, size or angle");
    return 0;
  }
  // A box without area overlaps nothing, so this is an empty answer and not an error.
  if (!(size.x > 0) || !(size.y > 0)) return 0;
  SyncTransforms();
  FrameShapes box;
  b2PolygonShape shape;
  // SetAsBox takes half extents: a size of 2 by 1 is passed as 1 and 0.5.
  shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
  box.polygons.push_back(shape);
  QueryShapes(nullptr, box, b2Transform(ToB2(center), b2Rot(angleDegrees * kDeg2Rad)), filter, results);
  return static_cast<int>(results.size());
}

Collider2D* PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t layerMask) {
  ContactFilter2D filter = ContactFilter2D::NoFilter();
  filter.SetLayerMask(layerMask);
  ColliderList results;
  OverlapBoxAll(center, size, angleDegrees, filter, results);
  // The list is sorted by id, so with several hits this is the collider with the lowest id, not
  // the nearest.
  return results.empty() ? nullptr : results.front().get();
}

int PhysicsWorld::OverlapPointAll(Vec2 point, const ContactFilter2D& filter, ColliderList& results) {
  results.clear();
  if (!IsFinite(point)) {
    Log::Error("physics: point query with a non-finite point");
    return 0;
  }
  SyncTransforms();
  FixtureCollector collector;
  b2AABB box;
  // The tree is searched with a box, so the point is widened by a tiny margin. TestPoint then
  // checks the point itself.
  box.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
  world_->QueryAABB(&collector, box);
  std::vector<Collider2D*> found;
  for (b2Fixture* f : collector.fixtures) {
    Collider2D* other = OwnerOf(f);
    if (!other || !filter.Accepts(*other)) continue;
    if (std::find(found.begin(), found.end(), other) != found.end()) continue;
    if (f->TestPoint(ToB2(point))) found.push_back(other);
  }
  SortById(found);
  return Fill(found, results);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  ContactFilter2D filter = ContactFilter2D::NoFilter();
  filter.SetLayerMask(layerMask);
  ColliderList results;
  OverlapPointAll(point, filter, results);
  return results.empty() ? nullptr : results.front().get();
}

// ---------------------------------------------------------------- registry

void PhysicsWorld::Register(Rigidbody2D* body) { bodies_.push_back(body); }
// The lists don't own their entries, so each must be removed before its object is freed. The order
// of the rest is kept, and removing an entry that isn't there does nothing.
void PhysicsWorld::Unregister(Rigidbody2D* body) { std::erase(bodies_, body); }
void PhysicsWorld::Register(Collider2D* collider) { colliders_.push_back(collider); }
void PhysicsWorld::Unregister(Collider2D* collider) { std::erase(colliders_, collider); }
void PhysicsWorld::Register(Joint2D* joint) { joints_.push_back(joint); }
void PhysicsWorld::Unregister(Joint2D* joint) { std::erase(joints_, joint); }

}  // namespace engine
