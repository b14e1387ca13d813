#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_mixer.h"
#include "engine/core/component.h"

namespace engine {

struct AnimatorStateDef {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1;
};

// A move from one state (or from any state) to another, fired by a trigger or, without one, once
// the state's normalised time reaches `exitTime`.
struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::string trigger;
  float duration = 0;  // seconds of cross-fade
  float exitTime = 1;  // only for transitions without a trigger
};

// The states and transitions an animator runs. A controller file:
//   {"name": "Door", "triggers": ["OnLevelWon", "OnLevelFailed"], "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "idle.json"}, {"name": "Won", "clip": {...}, "speed": 1}],
//    "transitions": [{"from": "Idle", "to": "Won", "trigger": "OnLevelWon", "duration": 0.2},
//                    {"from": "*", "to": "Lost", "trigger": "OnLevelFailed"},
//                    {"from": "Won", "to": "Idle", "exitTime": 1}]}
// A clip is a clip object or a reference handed to the clip loader (by default a path relative
// to the controller's file).
class AnimatorController {
 public:
  using ClipLoader = std::function<std::shared_ptr<AnimationClip>(const std::string& reference)>;

  // Null with errors naming the file and the field.
  static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& file,
                                                      ClipLoader clips = {},
                                                      const SpriteResolver& sprites = {});
  static std::shared_ptr<AnimatorController> Parse(std::string_view text, const std::string& source,
                                                   const ClipLoader& clips = {},
                                                   const SpriteResolver& sprites = {});

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::vector<AnimatorStateDef>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::set<std::string>& triggers() const { return triggers_; }
  const std::string& defaultState() const { return defaultState_; }

  void AddTrigger(const std::string& name) { triggers_.insert(name); }
  bool HasTrigger(const std::string& name) const { return triggers_.count(name) > 0; }
  // The first state added is the default until another is named.
  void AddState(AnimatorStateDef state);
  void AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
  const AnimatorStateDef* FindState(const std::string& name) const;

 private:
  std::string name_;
  std::vector<AnimatorStateDef> states_;
  std::vector<AnimatorTransition> transitions_;
  std::set<std::string> triggers_;
  std::string defaultState_;
};

// As AnimatorController::Parse, with the error handed back instead of logged.
std::shared_ptr<AnimatorController> ParseControllerText(std::string_view text, const std::string& source,
                                                        const AnimatorController::ClipLoader& clips,
                                                        const SpriteResolver& sprites, std::string& error);

// Plays the states of a controller; named triggers fire its transitions. A trigger stays set
// until a transition takes it. Entering the default state happens when the animator is enabled.
class Animator : public Component {
 public:
  std::string TypeName() const override { return "Animator"; }

  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  void SetController(std::shared_ptr<AnimatorController> controller);

  // Unknown trigger names are logged and ignored.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const { return setTriggers_.count(name) > 0; }

  // Jumps to a state now, without a fade. False for unknown states.
  bool Play(const std::string& state);
  const std::string& currentState() const { return current_; }
  bool IsInState(const std::string& state) const { return current_ == state; }
  bool IsInTransition() const;
  float currentStateNormalizedTime() const;

  const AnimationMixer& mixer() const { return mixer_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Rebuild();
  void Enter(const std::string& state, float fade);
  void Evaluate();

  friend void RegisterAnimationTypes();

  std::shared_ptr<AnimatorController> controller_;
  AnimationMixer mixer_;
  std::string current_;
  std::string fadingFrom_;
  std::set<std::string> setTriggers_;
};

}  // namespace engine
