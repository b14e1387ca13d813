#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite;

// What a clip does when its time runs past its length.
enum class WrapMode {
  Default = 0,       // as Once
  Once = 1,          // play a single time and stop
  Loop = 2,          // start again from the beginning
  ClampForever = 8,  // hold the last frame and keep playing
};

std::string_view ToString(WrapMode mode);
std::optional<WrapMode> WrapModeFromString(std::string_view name);

// The properties a clip can drive, on the object its curve's path names.
enum class AnimatedProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalRotation,  // degrees about z
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  Active,  // on at 0.5 and above
  AnchoredPositionX,
  AnchoredPositionY,
  SpriteColorR,  // the sprite renderer's tint
  SpriteColorG,
  SpriteColorB,
  SpriteColorA,
  ImageColorR,
  ImageColorG,
  ImageColorB,
  ImageColorA,
  CanvasGroupAlpha,
  ImageSprite,  // keyed by sprite, not by number
};

// The name clip files use ("localPosition.x", "canvasGroup.alpha", "image.sprite").
std::string_view ToString(AnimatedProperty property);
std::optional<AnimatedProperty> AnimatedPropertyFromString(std::string_view name);
// True for properties that take one of their keys' values instead of a mix of them.
bool IsDiscrete(AnimatedProperty property);

struct Keyframe {
  float time = 0;
  float value = 0;
};

// Piecewise linear in time; holds the first and last value outside the keys.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Keys are kept sorted by time; a key at the time of another one follows it (a step).
  void AddKey(float time, float value);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float Evaluate(float time) const;
  float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

struct SpriteKey {
  float time = 0;
  std::shared_ptr<Sprite> sprite;  // null shows no sprite
};

// One animated property of one object below the animated one ("" is that object itself).
struct CurveBinding {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  AnimationCurve curve;            // numeric properties
  std::vector<SpriteKey> sprites;  // ImageSprite: the key at or before the time

  float EvaluateNumber(float time) const { return curve.Evaluate(time); }
  std::shared_ptr<Sprite> EvaluateSprite(float time) const;
};

// Turns a sprite reference in a clip file (a GUID or content path) into a sprite; null when the
// reference cannot be resolved, which makes the clip a load error.
using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string& reference)>;

// A named set of curves with a length and a wrap mode. Clips are shared assets: components hold
// them by shared pointer, and a wrap mode set on a clip is seen by every state that plays it.
class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name) : name_(std::move(name)) {}

  // A clip file:
  //   {"name": "Open", "length": 0.5, "wrapMode": "once",
  //    "curves": [{"path": "Icon", "property": "localScale.x", "keys": [[0, 0], [0.5, 1]]},
  //               {"path": "Icon", "property": "image.sprite", "keys": [[0, "art/a.png"]]}]}
  // The length defaults to the last key's time. Errors are logged naming the file and the field,
  // and give null.
  static std::shared_ptr<AnimationClip> LoadFile(const std::filesystem::path& file,
                                                 const SpriteResolver& sprites = {});
  // The same from text; `source` names it in error lines.
  static std::shared_ptr<AnimationClip> Parse(std::string_view text, const std::string& source,
                                              const SpriteResolver& sprites = {});

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Seconds.
  float length() const { return length_; }
  void SetLength(float seconds);
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

  const std::vector<CurveBinding>& curves() const { return curves_; }
  // Adds a numeric curve; the clip's length grows to cover it.
  void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
  void SetSpriteCurve(std::string path, std::vector<SpriteKey> keys);

 private:
  std::string name_;
  float length_ = 0;
  WrapMode wrapMode_ = WrapMode::Default;
  std::vector<CurveBinding> curves_;
};

// As AnimationClip::Parse, with the error ("field: message") handed back instead of logged.
std::shared_ptr<AnimationClip> ParseClipText(std::string_view text, const std::string& source,
                                             const SpriteResolver& sprites, std::string& error);

}  // namespace engine
