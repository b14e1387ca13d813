/*
 * Derives world values from local ones by walking up the parent chain on each call; nothing is
 * cached, so the cost grows with depth. World setters go the other way: they convert into the
 * parent's space and store through the local setters, which raise the version. Only x and y pass
 * through the 2D matrix, while z is added up separately.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::GetChild(int index) const {
  GameObject* c = owner_->GetChild(index);
  return c ? &c->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

// The parent's matrix stands on the left, so a point goes through the local TRS first and then
// outward through each ancestor.
Mat3 Transform::localToWorldMatrix() const {
  Mat3 local = Mat3::TRS(localPosition_.xy(), localRotation_, localScale_.xy());
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return localPosition_;
  Vec3 pp = p->position();
  Vec2 w = p->localToWorldMatrix().TransformPoint(localPosition_.xy());
  // Scale does not affect z: a local z of 3 under a parent at world z 2 gives 5.
  return {w.x, w.y, pp.z + localPosition_.z};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  Vec2 local = p->worldToLocalMatrix().TransformPoint(world.xy());
  SetLocalPosition({local.x, local.y, world.z - p->position().z});
}

// The sum is not wrapped: 270 under a parent at 180 reads 450.
float Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* p = parent();
  SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
}

// Stores twice, so version() rises by two.
void Transform::SetPositionAndRotation(Vec3 world, float worldDegrees) {
  SetPosition(world);
  SetRotation(worldDegrees);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec2 w = localToWorldMatrix().TransformPoint(local.xy());
  return {w.x, w.y, position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec2 l = worldToLocalMatrix().TransformPoint(world.xy());
  return {l.x, l.y, world.z - position().z};
}

}  // namespace engine
