#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;

// Position, rotation (degrees about z) and scale of a game object relative to its parent.
// The hierarchy itself lives on GameObject; the transform reads it for world values.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; Touch(); }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; Touch(); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; Touch(); }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 world, float worldDegrees);

  Mat3 localToWorldMatrix() const;
  Mat3 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec2 TransformVector(Vec2 local) const { return localToWorldMatrix().TransformVector(local); }
  Vec2 InverseTransformVector(Vec2 world) const { return worldToLocalMatrix().TransformVector(world); }

  // Counts changes to this transform's local values; physics uses it to see script moves.
  unsigned version() const { return version_; }

 private:
  void Touch() { ++version_; }

  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  unsigned version_ = 0;
};

}  // namespace engine
