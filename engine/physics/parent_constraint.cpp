/*
 * Makes an object follow a weighted blend of other objects, each with its own position and
 * rotation offset in the source's frame. Apply works out a pose from each live source, averages
 * the poses by weight and moves its own transform toward the result. SetOffsetsFromCurrentPose
 * goes the other way, deriving the offsets from where the object stands now.
 */
#include "engine/physics/parent_constraint.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Transform* ConstraintSource::sourceTransform() const {
  GameObject* go = source.get();
  return go ? &go->transform() : nullptr;
}

std::string ParentConstraint::Describe() const {
  return "ParentConstraint on '" + (gameObject() ? gameObject()->Path() : std::string("?")) + "'";
}

ParentConstraint::Entry* ParentConstraint::At(int index) {
  if (index < 0 || index >= sourceCount()) return nullptr;
  return &sources_[static_cast<size_t>(index)];
}

const ParentConstraint::Entry* ParentConstraint::At(int index) const {
  if (index < 0 || index >= sourceCount()) return nullptr;
  return &sources_[static_cast<size_t>(index)];
}

ConstraintSource ParentConstraint::GetSource(int index) const {
  const Entry* e = At(index);
  return e ? e->source : ConstraintSource{};
}

int ParentConstraint::AddSource(const ConstraintSource& source) {
  // Offsets start at zero, so the source pulls the object onto its own pose until they are set.
  sources_.push_back({source, {}, 0});
  return sourceCount() - 1;
}

void ParentConstraint::SetSource(int index, const ConstraintSource& source) {
  if (Entry* e = At(index)) {
    e->source = source;
  } else {
    Log::Error(Describe() + ": no source " + std::to_string(index));
  }
}

void ParentConstraint::RemoveSource(int index) {
  // Later sources move down one index; an index out of range is ignored.
  if (At(index)) sources_.erase(sources_.begin() + index);
}

void ParentConstraint::SetWeight(float value) {
  if (!std::isfinite(value)) {
    Log::Error(Describe() + ": weight must be finite");
    return;
  }
  weight_ = Clamp01(value);
}

Vec3 ParentConstraint::GetTranslationOffset(int index) const {
  const Entry* e = At(index);
  return e ? e->translationOffset : Vec3{};
}

void ParentConstraint::SetTranslationOffset(int index, Vec3 offset) {
  if (Entry* e = At(index); e && IsFinite(offset)) e->translationOffset = offset;
}

float ParentConstraint::GetRotationOffset(int index) const {
  const Entry* e = At(index);
  return e ? e->rotationOffset : 0.0f;
}

void ParentConstraint::SetRotationOffset(int index, float degrees) {
  if (Entry* e = At(index); e && std::isfinite(degrees)) e->rotationOffset = degrees;
}

void ParentConstraint::SetOffsetsFromCurrentPose() {
  Transform& self = transform();
  for (Entry& e : sources_) {
    Transform* src = e.source.sourceTransform();
    if (!src) continue;
    Vec3 d = self.position() - src->position();
    // Turns the world offset back by the source's rotation; its scale plays no part. With the
    // source at 90 degrees and the object 2 units above it, (0, 2) becomes (2, 0), which Apply
    // turns back into (0, 2).
    float r = -src->rotation() * kDeg2Rad;
    e.translationOffset = {d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r), d.z};
    e.rotationOffset = self.rotation() - src->rotation();
  }
}

void ParentConstraint::Apply() {
  if (!active_ || !enabled() || weight_ <= 0) return;
  Vec3 position;
  Vec2 heading;  // rotations blend as unit vectors, so 350 and 10 degrees meet at 0
  float total = 0;
  for (const Entry& e : sources_) {
    Transform* src = e.source.sourceTransform();
    // The negated test skips a NaN weight along with zero and negative ones.
    if (!src || !(e.source.weight > 0)) continue;
    float w = e.source.weight;
    float r = src->rotation() * kDeg2Rad;
    Vec3 o = e.translationOffset;
    Vec3 p = src->position() +
             Vec3{o.x * std::cos(r) - o.y * std::sin(r), o.x * std::sin(r) + o.y * std::cos(r), o.z};
    float angle = (src->rotation() + e.rotationOffset) * kDeg2Rad;
    position += p * w;
    heading += Vec2{std::cos(angle), std::sin(angle)} * w;
    total += w;
  }
  if (total <= 0) return;
  Transform& self = transform();
  // Dividing by the total makes the weights relative: 1 and 3 count as a quarter and three
  // quarters.
  Vec3 target = position / total;
  float targetRotation = std::atan2(heading.y, heading.x) * kRad2Deg;
  if (weight_ < 1) {
    target = Vec3::Lerp(self.position(), target, weight_);
    float current = self.rotation();
    // Takes the shorter way round: from 350 to 10 the difference of -340 becomes 20, so a weight
    // of 0.5 gives 360 rather than 180.
    float delta = std::remainder(targetRotation - current, 360.0f);
    targetRotation = current + delta * weight_;
  }
  self.SetPositionAndRotation(target, targetRotation);
}

}  // namespace engine
