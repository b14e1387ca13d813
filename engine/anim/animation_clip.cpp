/*
 * Holds the keyed data of a clip and evaluates it at a given time, along with the name tables for
 * properties and wrap modes. Numeric curves interpolate between keys, while sprite keys are held
 * until the next one. Evaluation relies on keys being sorted by time, which the constructor and
 * setters here take care of. Setting a curve replaces the one with the same path and property, and
 * can lengthen the clip but not shorten it.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// The array size must match the rows: a spare slot would pair the enum's zero value,
// LocalPositionX, with a blank name. A property without a row prints as "?" and cannot be looked
// up by name.
constexpr std::array<std::pair<AnimatedProperty, std::string_view>, 20> kPropertyNames{{
    {AnimatedProperty::LocalPositionX, "localPosition.x"},
    {AnimatedProperty::LocalPositionY, "localPosition.y"},
    {AnimatedProperty::LocalPositionZ, "localPosition.z"},
    {AnimatedProperty::LocalRotation, "localRotation"},
    {AnimatedProperty::LocalScaleX, "localScale.x"},
    {AnimatedProperty::LocalScaleY, "localScale.y"},
    {AnimatedProperty::LocalScaleZ, "localScale.z"},
    {AnimatedProperty::Active, "active"},
    {AnimatedProperty::AnchoredPositionX, "anchoredPosition.x"},
    {AnimatedProperty::AnchoredPositionY, "anchoredPosition.y"},
    {AnimatedProperty::SpriteColorR, "sprite.color.r"},
    {AnimatedProperty::SpriteColorG, "sprite.color.g"},
    {AnimatedProperty::SpriteColorB, "sprite.color.b"},
    {AnimatedProperty::SpriteColorA, "sprite.color.a"},
    {AnimatedProperty::ImageColorR, "image.color.r"},
    {AnimatedProperty::ImageColorG, "image.color.g"},
    {AnimatedProperty::ImageColorB, "image.color.b"},
    {AnimatedProperty::ImageColorA, "image.color.a"},
    {AnimatedProperty::CanvasGroupAlpha, "canvasGroup.alpha"},
    {AnimatedProperty::ImageSprite, "image.sprite"},
}};

constexpr std::array<std::pair<WrapMode, std::string_view>, 4> kWrapNames{{
    {WrapMode::Default, "default"},
    {WrapMode::Once, "once"},
    {WrapMode::Loop, "loop"},
    {WrapMode::ClampForever, "clampForever"},
}};

}  // namespace

std::string_view ToString(WrapMode mode) {
  for (auto& [m, n] : kWrapNames)
    if (m == mode) return n;
  return "default";
}

std::optional<WrapMode> WrapModeFromString(std::string_view name) {
  for (auto& [m, n] : kWrapNames)
    if (n == name) return m;
  return std::nullopt;
}

std::string_view ToString(AnimatedProperty property) {
  for (auto& [p, n] : kPropertyNames)
    if (p == property) return n;
  return "?";
}

std::optional<AnimatedProperty> AnimatedPropertyFromString(std::string_view name) {
  for (auto& [p, n] : kPropertyNames)
    if (n == name) return p;
  return std::nullopt;
}

bool IsDiscrete(AnimatedProperty property) {
  return property == AnimatedProperty::Active || property == AnimatedProperty::ImageSprite;
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort is stable so that two keys at one time, which form a step, keep their given order.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(float time, float value) {
  // upper_bound lands after any keys of equal time, so a key added at 1 to keys at 0, 1 and 2 goes
  // between the second and the third.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, Keyframe{time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; a step (two keys at one time) takes the later key from its time on.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  // Both neighbours exist because the checks above leave only times strictly between the first and
  // last key. With keys (0, 0) and (0.5, 1), time 0.25 gives 0 + 1 * (0.25 / 0.5) = 0.5.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

std::shared_ptr<Sprite> CurveBinding::EvaluateSprite(float time) const {
  if (sprites.empty()) return nullptr;
  // Starts from the first key, so a time before it still shows that key's sprite. Among keys at
  // the same time the last one wins.
  const SpriteKey* at = &sprites.front();
  for (const SpriteKey& k : sprites) {
    if (k.time <= time) at = &k;
  }
  return at->sprite;
}

void AnimationClip::SetLength(float seconds) {
  // NaN, infinite and negative lengths are ignored and the old length stays. A length shorter than
  // the last key is accepted.
  if (std::isfinite(seconds) && seconds >= 0) length_ = seconds;
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  // The duration has to be read before curve is moved from below.
  length_ = std::max(length_, curve.Duration());
  for (auto& c : curves_) {
    if (c.path == path && c.property == property) {
      c.curve = std::move(curve);
      return;
    }
  }
  curves_.push_back(CurveBinding{std::move(path), property, std::move(curve), {}});
}

void AnimationClip::SetSpriteCurve(std::string path, std::vector<SpriteKey> keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
  // back() needs at least one key; an empty list leaves the length alone and the binding then
  // evaluates to a null sprite.
  if (!keys.empty()) length_ = std::max(length_, keys.back().time);
  for (auto& c : curves_) {
    if (c.path == path && c.property == AnimatedProperty::ImageSprite) {
      c.sprites = std::move(keys);
      return;
    }
  }
  curves_.push_back(CurveBinding{std::move(path), AnimatedProperty::ImageSprite, {}, std::move(keys)});
}

}  // namespace engine
