/*
 * Carries a collider from its settings to Box2D fixtures in stages. An outline becomes local
 * convex pieces and circles, these are placed in the space of the object that carries the body,
 * and SyncToWorld makes fixtures from the result. Setters mostly raise dirty flags, and the later
 * stages rebuild when something asks for them. Queries on shape, area and bounds use the placed
 * shapes directly and need no fixtures, while contacts come from the simulated body. The nearest
 * rigidbody and composite are looked up afresh through the parents, so changes in the hierarchy
 * are noticed.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

using physics_detail::FrameShapes;
using physics_detail::FromB2;
using physics_detail::ToB2;

namespace {
// Ids start at 1 and grow with creation, which gives GetContacts a stable sort key.
std::uint64_t g_nextColliderId = 0;

// CreateFixtures stores the collider in the fixture's user data; this is the way back.
Collider2D* OwnerOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

int ValidLayer(int layer) { return layer >= 0 && layer < Layers::kCount ? layer : 0; }
}  // namespace

// A layer is accepted when its bit is set: layer 3 passes with mask 8, since (8 >> 3) & 1 is 1. A
// layer outside the range is refused before it is used in the shift.
bool ContactFilter2D::Accepts(const Collider2D& collider) const {
  if (!useTriggers && collider.isTrigger()) return false;
  if (useLayerMask) {
    int layer = collider.gameObject()->layer();
    if (layer < 0 || layer >= Layers::kCount) return false;
    if (((layerMask >> layer) & 1u) == 0) return false;
  }
  return true;
}

Collider2D::Collider2D() : id_(++g_nextColliderId), shapes_(std::make_unique<FrameShapes>()) {}

// Only an awoken collider ever enters the world, and OnDestroy takes every awoken one out.
Collider2D::~Collider2D() = default;

std::string Collider2D::Describe() const {
  return TypeName() + " on '" + (gameObject() ? gameObject()->Path() : std::string("?")) + "'";
}

// ---------------------------------------------------------------- settings

void Collider2D::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  // The shapes stay valid; only the fixtures need replacing, which happens in the next
  // SyncToWorld.
  fixturesDirty_ = true;
}

void Collider2D::SetOffset(Vec2 value) {
  if (!IsFinite(value)) {
    Log::Error(Describe() + ": offset must be finite; kept the old one");
    return;
  }
  if (offset_ == value) return;
  offset_ = value;
  MarkGeometryDirty();
}

void Collider2D::SetUsedByComposite(bool value) {
  if (usedByComposite_ == value) return;
  // Looked up before the flag changes, because composite() answers null while the flag is off.
  // Switching off notifies the composite being left, switching on notifies the one being joined.
  CompositeCollider2D* before = composite();
  usedByComposite_ = value;
  if (before) before->SourceChanged();
  if (CompositeCollider2D* now = composite(); now && now != before) now->SourceChanged();
  fixturesDirty_ = true;
  if (Rigidbody2D* body = ResolveBody()) body->InvalidateMass();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  RefreshMaterial();
}

// The collider's own material wins, then that of the rigidbody, then the default material.
// bounciness() follows the same order.
float Collider2D::friction() const {
  if (material_) return material_->friction;
  if (Rigidbody2D* body = ResolveBody(); body && body->sharedMaterial())
    return body->sharedMaterial()->friction;
  return PhysicsMaterial2D{}.friction;
}

float Collider2D::bounciness() const {
  if (material_) return material_->bounciness;
  if (Rigidbody2D* body = ResolveBody(); body && body->sharedMaterial())
    return body->sharedMaterial()->bounciness;
  return PhysicsMaterial2D{}.bounciness;
}

void Collider2D::RefreshMaterial() {
  float f = friction(), r = bounciness();
  for (b2Fixture* fixture : fixtures_) {
    fixture->SetFriction(f);
    fixture->SetRestitution(r);
  }
  if (!frameBody_) return;
  // A Box2D contact stores its mixed friction and restitution when it is created, so changing the
  // fixtures alone would not affect contacts that already exist. The body may carry other
  // colliders too, hence the owner test.
  for (b2ContactEdge* e = frameBody_->GetContactList(); e; e = e->next) {
    if (OwnerOf(e->contact->GetFixtureA()) == this || OwnerOf(e->contact->GetFixtureB()) == this) {
      e->contact->ResetFriction();
      e->contact->ResetRestitution();
    }
  }
}

// ---------------------------------------------------------------- relations

Rigidbody2D* Collider2D::ResolveBody() const {
  if (!gameObject()) return nullptr;
  for (const GameObject* go = gameObject(); go; go = go->parent()) {
    for (const auto& c : go->components()) {
      if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && !body->dying_) return body;
    }
  }
  return nullptr;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return ResolveBody(); }

// Searches like ResolveBody, but only when the collider is marked for a composite, and never
// returns the collider itself.
CompositeCollider2D* Collider2D::composite() const {
  if (!usedByComposite_ || !gameObject()) return nullptr;
  for (const GameObject* go = gameObject(); go; go = go->parent()) {
    for (const auto& c : go->components()) {
      auto* comp = dynamic_cast<CompositeCollider2D*>(c.get());
      if (comp && comp != this && !comp->dying_) return comp;
    }
  }
  return nullptr;
}

// The shapes are expressed in the space of this object: the rigidbody's, or the collider's own
// when there is no rigidbody.
const GameObject& Collider2D::FrameObject() const {
  Rigidbody2D* body = ResolveBody();
  return body ? *body->gameObject() : *gameObject();
}

// A collider merged into a composite makes no fixtures itself. If it is marked for one but none is
// found, it keeps its own.
bool Collider2D::WantsFixtures() const {
  return registered_ && !dying_ && !(usedByComposite_ && composite());
}

// ---------------------------------------------------------------- lifecycle

void Collider2D::Awake() {}

// Registers with the world but creates no fixtures yet; SyncToWorld does that. The registered_
// test keeps a repeated enable from registering twice.
void Collider2D::OnEnable() {
  if (dying_) return;
  world_ = &PhysicsWorld::Of(*gameObject()->scene()->runtime());
  if (!registered_) {
    registered_ = true;
    world_->Register(this);
  }
  fixturesDirty_ = true;
  if (Rigidbody2D* body = ResolveBody()) body->InvalidateMass();
}

void Collider2D::OnDisable() {
  if (!registered_) return;
  Detach();
  registered_ = false;
  world_->Unregister(this);
  if (Rigidbody2D* body = ResolveBody()) body->InvalidateMass();
}

void Collider2D::OnDestroy() {
  CompositeCollider2D* feeds = composite();
  Rigidbody2D* body = ResolveBody();
  if (registered_) {
    Detach();
    registered_ = false;
    world_->Unregister(this);
  }
  // Set before the composite and the body are told, so by then WantsFixtures already answers false
  // for this collider.
  dying_ = true;
  if (feeds) feeds->SourceChanged();
  if (body) body->InvalidateMass();
}

// ---------------------------------------------------------------- geometry

void Collider2D::BuildLocalGeometry(ColliderGeometry& out) const {
  PolygonPaths outline;
  GetLocalOutline(outline);
  DecomposeInto(outline, out);
}

void Collider2D::DecomposeInto(const PolygonPaths& paths, ColliderGeometry& out) const {
  // No outline, or nothing but empty paths, is a valid empty shape and gives no error line.
  bool any = std::any_of(paths.begin(), paths.end(), [](const auto& p) { return !p.empty(); });
  if (!any) return;
  ConvexDecomposition d = DecomposeConvex(paths);
  // Problems are logged, yet the pieces that were produced are still added below.
  if (!d.error.empty()) Log::Error(Describe() + ": shape could not be triangulated (" + d.error + ")");
  if (d.droppedPoints > 0)
    Log::Error(Describe() + ": " + std::to_string(d.droppedPoints) + " non-finite points left out");
  // Cuts routinely leave slivers thinner than the physics engine can hold: worth a note, not an error.
  if (d.droppedPolygons > 0)
    Log::Warning(Describe() + ": " + std::to_string(d.droppedPolygons) + " degenerate pieces left out");
  for (auto& piece : d.polygons) out.convex.push_back(std::move(piece));
}

// Builds nothing now, so several setters in a row cost one rebuild at the next use. The body's
// mass and the composite depend on the geometry and are told at once.
void Collider2D::MarkGeometryDirty() {
  localDirty_ = true;
  fixturesDirty_ = true;
  if (Rigidbody2D* body = ResolveBody()) body->InvalidateMass();
  if (CompositeCollider2D* c = composite()) c->SourceChanged();
}

const ColliderGeometry& Collider2D::LocalGeometry() const {
  if (localDirty_) {
    local_ = ColliderGeometry{};
    BuildLocalGeometry(local_);
    localDirty_ = false;
    // The raised version tells EnsureShapes that its placed copies are out of date.
    ++localVersion_;
  }
  return local_;
}

// Places the local geometry in the frame object's space and caches the result. Returns false when
// frame, geometry version and placement are unchanged, true after a rebuild.
bool Collider2D::EnsureShapes(const GameObject& frame) const {
  // Must come before the comparison below, because it may rebuild the local geometry and raise
  // localVersion_.
  const ColliderGeometry& local = LocalGeometry();
  Mat3 placement = physics_detail::PlacementUnder(frame, *gameObject());
  FrameShapes& s = *shapes_;
  if (s.built && s.frame == &frame && s.localVersion == localVersion_ &&
      physics_detail::SameMatrix(s.placement, placement))
    return false;

  s.polygons.clear();
  s.circles.clear();
  std::vector<Vec2> placed;
  for (const auto& piece : local.convex) {
    placed.clear();
    for (Vec2 p : piece) placed.push_back(placement.TransformPoint(p));
    // A placement can squash a piece (scale near 0); such pieces are left out quietly.
    auto valid = Box2DPolygon(placed);
    if (!valid) continue;
    std::vector<b2Vec2> verts;
    for (Vec2 p : *valid) verts.push_back(ToB2(p));
    b2PolygonShape shape;
    shape.Set(verts.data(), static_cast<int32>(verts.size()));
    s.polygons.push_back(shape);
  }
  // The lengths of the matrix columns are the scales along the two axes. A circle cannot become an
  // ellipse, so the larger counts: scales 3 and 2 turn radius 0.5 into 1.5.
  float sx = std::sqrt(placement.a * placement.a + placement.c * placement.c);
  float sy = std::sqrt(placement.b * placement.b + placement.d * placement.d);
  float scale = std::max(sx, sy);
  for (const auto& circle : local.circles) {
    float r = circle.radius * scale;
    Vec2 c = placement.TransformPoint(circle.center);
    // Written as a negated comparison so that a NaN radius is skipped as well.
    if (!(r > b2_linearSlop) || !std::isfinite(r) || !IsFinite(c)) continue;
    b2CircleShape shape;
    shape.m_p = ToB2(c);
    shape.m_radius = r;
    s.circles.push_back(shape);
  }
  s.frame = &frame;
  s.placement = placement;
  s.localVersion = localVersion_;
  s.built = true;
  // Whoever rebuilt them (a query, the mass, the sync), the fixtures and mass must follow.
  shapesChanged_ = true;
  if (Rigidbody2D* body = ResolveBody()) body->InvalidateMass();
  return true;
}

// Brings the shapes up to date before handing them out, so a query made between a change and the
// next sync sees the change.
const FrameShapes& Collider2D::Shapes() const {
  EnsureShapes(FrameObject());
  return *shapes_;
}

bool Collider2D::inSimulation() const { return !fixtures_.empty() && frameBody_ && frameBody_->IsEnabled(); }

int Collider2D::shapeCount() const { return static_cast<int>(Shapes().count()); }

float Collider2D::area() const {
  const FrameShapes& s = Shapes();
  float total = 0;
  for (size_t i = 0; i < s.count(); ++i) {
    b2MassData md;
    // With density 1 the mass equals the area. Pieces are simply added up, so any overlap between
    // them would count twice.
    s.at(i).ComputeMass(&md, 1.0f);
    total += md.mass;
  }
  return total;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  if (!IsFinite(worldPoint)) return false;
  const FrameShapes& s = Shapes();
  if (s.count() == 0) return false;
  // The shapes are stored in the frame object's space, so it is that object's pose, not the
  // collider's own, that places them in the world.
  b2Transform xf = physics_detail::PoseOf(FrameObject());
  for (size_t i = 0; i < s.count(); ++i) {
    if (s.at(i).TestPoint(xf, ToB2(worldPoint))) return true;
  }
  return false;
}

// Gives the answer OverlapPoint would give for any of the points moved by the offset, but rejects
// most distant points with cheap box tests first.
bool Collider2D::OverlapAnyPoint(std::span<const Vec2> points, Vec2 offset) const {
  const FrameShapes& s = Shapes();
  if (s.count() == 0 || points.empty()) return false;
  const b2Transform xf = physics_detail::PoseOf(FrameObject());
  // Boxes in the frame's space, grown well past any rounding of TestPoint, so a point outside one
  // is outside the shape whatever the exact test would round to.
  constexpr float kMargin = b2_linearSlop;
  struct Box {
    float x0, y0, x1, y1;
    bool Holds(b2Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  };
  // Most colliders are a few pieces: no allocation for those.
  std::array<Box, 16> small;
  std::vector<Box> large;
  if (s.count() > small.size()) large.resize(s.count());
  Box* boxes = s.count() > small.size() ? large.data() : small.data();
  // Starts inside out, so the first box merged into it sets all four sides.
  Box all{INFINITY, INFINITY, -INFINITY, -INFINITY};
  const b2Transform identity = b2Transform(b2Vec2_zero, b2Rot(0));
  for (size_t i = 0; i < s.count(); ++i) {
    b2AABB aabb;
    s.at(i).ComputeAABB(&aabb, identity, 0);
    boxes[i] = {aabb.lowerBound.x - kMargin, aabb.lowerBound.y - kMargin, aabb.upperBound.x + kMargin,
                aabb.upperBound.y + kMargin};
    all = {std::min(all.x0, boxes[i].x0), std::min(all.y0, boxes[i].y0), std::max(all.x1, boxes[i].x1),
           std::max(all.y1, boxes[i].y1)};
  }
  for (Vec2 point : points) {
    const Vec2 worldPoint = point + offset;
    if (!IsFinite(worldPoint)) continue;
    const b2Vec2 p = ToB2(worldPoint);
    // Undoes the pose once per point, so the boxes can stay axis-aligned in the frame's space. The
    // exact test still takes the world point.
    const b2Vec2 local = b2MulT(xf.q, p - xf.p);
    if (!all.Holds(local)) continue;
    for (size_t i = 0; i < s.count(); ++i) {
      if (boxes[i].Holds(local) && s.at(i).TestPoint(xf, p)) return true;
    }
  }
  return false;
}

Bounds Collider2D::bounds() const {
  const FrameShapes& s = Shapes();
  Vec3 pos = gameObject()->transform().position();
  // Without shapes the result is a box of size zero at the object's position, rather than one with
  // infinite limits.
  if (s.count() == 0) return Bounds(pos, {0, 0, 0});
  b2Transform xf = physics_detail::PoseOf(FrameObject());
  Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  // Corners are enough for a convex polygon, so they grow the box with radius 0; a circle grows it
  // by its radius around the centre.
  auto grow = [&](Vec2 p, float r) {
    lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
    hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
  };
  for (const auto& poly : s.polygons) {
    for (int i = 0; i < poly.m_count; ++i) grow(FromB2(b2Mul(xf, poly.m_vertices[i])), 0);
  }
  for (const auto& circle : s.circles) grow(FromB2(b2Mul(xf, circle.m_p)), circle.m_radius);
  Bounds b;
  b.SetMinMax({lo.x, lo.y, pos.z}, {hi.x, hi.y, pos.z});
  return b;
}

// ---------------------------------------------------------------- queries

int Collider2D::OverlapCollider(const ContactFilter2D& filter, ColliderList& results) const {
  return PhysicsWorld::Of(*gameObject()->scene()->runtime()).OverlapCollider(*this, filter, results);
}

int Collider2D::GetContacts(ColliderList& results) const {
  return GetContacts(ContactFilter2D::NoFilter(), results);
}

// Reads the contacts Box2D holds for the body, so a collider without fixtures has none. The list
// is cleared first and does not accumulate between calls.
int Collider2D::GetContacts(const ContactFilter2D& filter, ColliderList& results) const {
  results.clear();
  if (fixtures_.empty() || !frameBody_) return 0;
  std::vector<Collider2D*> found;
  for (b2ContactEdge* e = frameBody_->GetContactList(); e; e = e->next) {
    b2Contact* contact = e->contact;
    if (!contact->IsTouching()) continue;
    Collider2D* a = OwnerOf(contact->GetFixtureA());
    Collider2D* b = OwnerOf(contact->GetFixtureB());
    // The body may be shared, so a contact counts only if one side is this collider; otherwise
    // other is null and the contact is skipped.
    Collider2D* other = a == this ? b : (b == this ? a : nullptr);
    if (!other || other == this || !filter.Accepts(*other)) continue;
    // Two colliders made of several fixtures can share several contacts, but the other one is
    // listed once.
    if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
  }
  // Box2D's list order depends on when contacts formed; sorting by id gives creation order
  // instead.
  std::sort(found.begin(), found.end(), [](auto* x, auto* y) { return x->id_ < y->id_; });
  for (Collider2D* c : found) results.emplace_back(c);
  return static_cast<int>(results.size());
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  ColliderList contacts;
  GetContacts(contacts);
  return std::find(contacts.begin(), contacts.end(), &other) != contacts.end();
}

// ---------------------------------------------------------------- simulation

void Collider2D::SyncToWorld() {
  if (!WantsFixtures()) {
    if (!fixtures_.empty() || ownBody_ || attached_) Detach();
    return;
  }
  Rigidbody2D* body = ResolveBody();
  b2Body* target = nullptr;
  if (body) {
    target = body->EnsureBody();
    // Without a Box2D body there is nothing to attach to; the dirty flags stay set for a later
    // sync.
    if (!target) return;
    if (ownBody_ || attached_ != body || frameBody_ != target) {
      PhysicsWorld::RebuildScope scope(*world_);
      // Has to run before the new values are stored, because it works on the old body and then
      // clears attached_ and frameBody_.
      Detach();
      attached_ = body;
      frameBody_ = target;
      body->Attach(this);
      fixturesDirty_ = true;
    }
  } else {
    if (attached_) {
      PhysicsWorld::RebuildScope scope(*world_);
      Detach();
    }
    if (!ownBody_) {
      // A collider with no rigidbody above it gets a static body placed at its own object's pose.
      b2BodyDef def;
      def.type = b2_staticBody;
      b2Transform xf = physics_detail::PoseOf(*gameObject());
      def.position = xf.p;
      def.angle = xf.q.GetAngle();
      ownBody_ = world_->box2d().CreateBody(&def);
      frameBody_ = ownBody_;
      ownPosition_ = gameObject()->transform().position().xy();
      ownRotation_ = gameObject()->transform().rotation();
      fixturesDirty_ = true;
    } else {
      Vec2 p = gameObject()->transform().position().xy();
      float r = gameObject()->transform().rotation();
      // The static body moves only when the object's pose differs from the last one applied; a
      // non-finite pose is ignored and the body stays where it was.
      if (p != ownPosition_ || r != ownRotation_) {
        if (IsFinite(p) && std::isfinite(r)) {
          ownBody_->SetTransform(ToB2(p), r * kDeg2Rad);
          ownPosition_ = p;
          ownRotation_ = r;
        }
      }
    }
  }
  // The return value is not enough here: a query may have rebuilt the shapes earlier, and
  // shapesChanged_ remembers that until this point.
  EnsureShapes(FrameObject());
  if (shapesChanged_) {
    shapesChanged_ = false;
    fixturesDirty_ = true;
  }
  if (isTrigger_ != fixtureTrigger_) fixturesDirty_ = true;
  int layer = ValidLayer(gameObject()->layer());
  if (layer != layer_) {
    layer_ = layer;
    // A layer change alters which pairs may collide but not the shapes, so existing fixtures are
    // refiltered rather than rebuilt.
    for (b2Fixture* f : fixtures_) f->Refilter();
  }
  if (fixturesDirty_) {
    PhysicsWorld::RebuildScope scope(*world_);
    DestroyFixtures();
    CreateFixtures();
    fixturesDirty_ = false;
  }
}

// Uses the cached shapes as they are; SyncToWorld has refreshed them just before. Box2D copies the
// shape it is given, so the fixtures do not depend on the cache afterwards.
void Collider2D::CreateFixtures() {
  if (!frameBody_) return;
  layer_ = ValidLayer(gameObject()->layer());
  const FrameShapes& s = *shapes_;
  float f = friction(), r = bounciness();
  for (size_t i = 0; i < s.count(); ++i) {
    b2FixtureDef def;
    def.shape = &s.at(i);
    def.density = 0;  // mass comes from the body's own bookkeeping
    def.friction = f;
    def.restitution = r;
    def.isSensor = isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(frameBody_->CreateFixture(&def));
  }
  if (!fixtures_.empty()) world_->proxiesChanged_ = true;
  fixtureTrigger_ = isTrigger_;
  // A sleeping body would not react to its new shapes, so it is woken; a static body needs no
  // waking.
  if (!fixtures_.empty() && frameBody_->GetType() != b2_staticBody) frameBody_->SetAwake(true);
}

void Collider2D::DestroyFixtures() {
  if (fixtures_.empty()) return;
  // Whatever touched us gets looked at again in the next step, asleep or not.
  for (b2ContactEdge* e = frameBody_->GetContactList(); e; e = e->next) {
    if (OwnerOf(e->contact->GetFixtureA()) == this || OwnerOf(e->contact->GetFixtureB()) == this)
      e->other->SetAwake(true);
  }
  // Box2D recomputes a dynamic body's mass after every fixture it destroys, which is quadratic in
  // their number, and the body's mass is kept by us anyway. A body out of the simulation has no
  // contacts and no broad-phase proxies, so kinematic for the while it loses nothing but that work;
  // it is put back as it was, asleep or awake.
  b2Body* body = frameBody_;
  // Up to 8 fixtures, or while the body is enabled, they are destroyed without the switch of type.
  const bool batch = body->GetType() == b2_dynamicBody && !body->IsEnabled() && fixtures_.size() > 8;
  const bool wasAwake = body->IsAwake();
  if (batch) body->SetType(b2_kinematicBody);
  // Newest first: Box2D keeps a body's fixtures newest first and searches that list.
  for (auto it = fixtures_.rbegin(); it != fixtures_.rend(); ++it) body->DestroyFixture(*it);
  fixtures_.clear();
  if (batch) {
    body->SetType(b2_dynamicBody);
    body->SetAwake(wasAwake);
  }
  // Destroying fixtures disturbs the mass Box2D holds, so the rigidbody's own value no longer
  // counts as applied.
  if (attached_) attached_->massApplied_ = false;
}

// Lets go of whichever body carries the collider. The fixtures go first, since destroying them
// needs frameBody_ and attached_, and destroying the static body beforehand would leave fixtures_
// pointing at freed memory. Afterwards the members are empty, so a second call does nothing.
void Collider2D::Detach() {
  DestroyFixtures();
  if (attached_) attached_->DetachCollider(this);
  attached_ = nullptr;
  if (ownBody_ && world_) world_->box2d().DestroyBody(ownBody_);
  ownBody_ = nullptr;
  frameBody_ = nullptr;
}

}  // namespace engine
