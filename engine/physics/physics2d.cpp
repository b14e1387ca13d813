/*
 * Forwards static physics calls to the world of the current runtime. Nearly every call first asks
 * World() for that world, so no pointer is kept here and a call after a runtime change reaches the
 * new one. When there is none, World() logs the error, setters do nothing and getters answer with
 * a fixed fallback. The two queries that start from a collider go through that collider instead.
 */
#include "engine/physics/physics2d.h"

#include "engine/core/log.h"

namespace engine {

// Logs on each failed lookup, so callers just test for null and choose a fallback without a
// message of their own.
PhysicsWorld* Physics2D::World() {
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) Log::Error("physics: there is no runtime, so there is no physics world");
  return w;
}

// The fallback is a plausible value, so a caller can't tell from the result alone that no world
// was there.
Vec2 Physics2D::gravity() {
  PhysicsWorld* w = World();
  return w ? w->gravity() : Vec2{0, -9.81f};
}
void Physics2D::SetGravity(Vec2 value) {
  if (PhysicsWorld* w = World()) w->SetGravity(value);
}
SimulationMode2D Physics2D::simulationMode() {
  PhysicsWorld* w = World();
  return w ? w->simulationMode() : SimulationMode2D::FixedUpdate;
}
void Physics2D::SetSimulationMode(SimulationMode2D mode) {
  if (PhysicsWorld* w = World()) w->SetSimulationMode(mode);
}
bool Physics2D::Simulate(float seconds) {
  PhysicsWorld* w = World();
  // The null test comes first, so a missing world gives false, the same answer as a refused step.
  return w && w->Simulate(seconds);
}
float Physics2D::fixedDeltaTime() {
  PhysicsWorld* w = World();
  return w ? w->fixedDeltaTime() : 1.0f / 60.0f;
}
void Physics2D::SetFixedDeltaTime(float seconds) {
  if (PhysicsWorld* w = World()) w->SetFixedDeltaTime(seconds);
}
float Physics2D::maxTranslationSpeed() {
  PhysicsWorld* w = World();
  return w ? w->maxTranslationSpeed() : 100.0f;
}
void Physics2D::SetMaxTranslationSpeed(float unitsPerStep) {
  if (PhysicsWorld* w = World()) w->SetMaxTranslationSpeed(unitsPerStep);
}
float Physics2D::maxRotationSpeed() {
  PhysicsWorld* w = World();
  return w ? w->maxRotationSpeed() : 360.0f;
}
void Physics2D::SetMaxRotationSpeed(float degreesPerStep) {
  if (PhysicsWorld* w = World()) w->SetMaxRotationSpeed(degreesPerStep);
}

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  PhysicsWorld* w = World();
  // A mask of 0 has no layer bit set, so without a world the layer reads as colliding with
  // nothing.
  return w ? w->GetLayerCollisionMask(layer) : 0;
}
void Physics2D::SetLayerCollisionMask(int layer, std::uint32_t mask) {
  if (PhysicsWorld* w = World()) w->SetLayerCollisionMask(layer, mask);
}
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* w = World();
  // Without a world no pair counts as ignored.
  return w ? w->GetIgnoreLayerCollision(layer1, layer2) : false;
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               ColliderList& results) {
  // Doesn't call World(), so nothing is logged at this point.
  return collider.OverlapCollider(filter, results);
}
Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::uint32_t layerMask) {
  PhysicsWorld* w = World();
  // Null stands for both no hit and no world; the log tells them apart.
  return w ? w->OverlapBox(center, size, angleDegrees, layerMask) : nullptr;
}
Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  PhysicsWorld* w = World();
  return w ? w->OverlapPoint(point, layerMask) : nullptr;
}
int Physics2D::GetContacts(const Collider2D& collider, const ContactFilter2D& filter, ColliderList& results) {
  return collider.GetContacts(filter, results);
}
void Physics2D::SyncTransforms() {
  if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace engine
