#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Transform;

struct ConstraintSource {
  Ref<GameObject> source;
  float weight = 1;
  // The source's transform, or null once its object is gone.
  Transform* sourceTransform() const;
};

// Makes its object follow the position and rotation of its sources, each with an offset held in
// the source's own frame, blended by weight. Evaluated in LateUpdate; does
// nothing while off (component disabled or constraint inactive) or without a live source.
class ParentConstraint : public Component {
 public:
  std::string TypeName() const override { return "ParentConstraint"; }

  int sourceCount() const { return static_cast<int>(sources_.size()); }
  // An empty source for an index out of range.
  ConstraintSource GetSource(int index) const;
  int AddSource(const ConstraintSource& source);
  void SetSource(int index, const ConstraintSource& source);
  void RemoveSource(int index);

  bool constraintActive() const { return active_; }
  void SetConstraintActive(bool value) { active_ = value; }
  float weight() const { return weight_; }
  void SetWeight(float value);

  // Offsets of the object from source `index`, in that source's frame.
  Vec3 GetTranslationOffset(int index) const;
  void SetTranslationOffset(int index, Vec3 offset);
  float GetRotationOffset(int index) const;
  void SetRotationOffset(int index, float degrees);
  // Takes the offsets from the current poses, so that activating the constraint moves nothing.
  void SetOffsetsFromCurrentPose();

  // Moves the object now; called every LateUpdate while on.
  void Apply();

 protected:
  void LateUpdate() override { Apply(); }

 private:
  struct Entry {
    ConstraintSource source;
    Vec3 translationOffset;
    float rotationOffset = 0;
  };
  std::string Describe() const;
  Entry* At(int index);
  const Entry* At(int index) const;

  std::vector<Entry> sources_;
  bool active_ = true;
  float weight_ = 1;
};

}  // namespace engine
