#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_mixer.h"
#include "engine/anim/animation_state.h"
#include "engine/core/component.h"

namespace engine {

// Plays clips on its object and the objects below it: one state per clip, by name, each with a
// layer, weight, time and speed. Values are written after Update and the frame routines, in
// LateUpdate; a request made in a frame shows from that frame on.
class Animation : public Component {
 public:
  static constexpr float kDefaultFadeLength = 0.3f;

  std::string TypeName() const override { return "Animation"; }

  // The default clip, played by Play() and, with playAutomatically, when the component starts.
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AnimationClip> clip);
  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool value) { playAutomatically_ = value; }

  // A state named after the clip (or `name`); replaces a state of that name.
  AnimationState* AddClip(std::shared_ptr<AnimationClip> clip);
  AnimationState* AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
  void RemoveClip(const std::string& name) { mixer_.RemoveClip(name); }
  int GetClipCount() const { return mixer_.clipCount(); }
  AnimationState* GetState(const std::string& name) const { return mixer_.GetState(name); }
  AnimationState* operator[](const std::string& name) const { return GetState(name); }
  const std::vector<std::unique_ptr<AnimationState>>& states() const { return mixer_.states(); }

  // Plays the default clip; false without one.
  bool Play();
  // Full weight at once, stopping the other states of its layer (or all); a state already
  // playing goes on from its time. False when there is no such state.
  bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
  // Fades the state in over `fadeLength` seconds and the others of its layer (or all) out.
  void CrossFade(const std::string& name, float fadeLength = kDefaultFadeLength,
                 PlayMode mode = PlayMode::StopSameLayer);
  // Fades the state toward `targetWeight`, leaving the others alone.
  void Blend(const std::string& name, float targetWeight = 1.0f, float fadeLength = kDefaultFadeLength);
  // A copy of the state that starts once every other state has completed (a holding or looping
  // state completes when its time reaches its length), then stops its layer (or all).
  AnimationState* PlayQueued(const std::string& name, QueueMode queue = QueueMode::CompleteOthers,
                             PlayMode mode = PlayMode::StopSameLayer);
  void Stop() { mixer_.Stop(); }
  void Stop(const std::string& name) { mixer_.Stop(name); }

  bool isPlaying() const { return mixer_.IsPlaying(); }
  bool IsPlaying(const std::string& name) const { return mixer_.IsPlaying(name); }

  // Writes the current mix now, without advancing time.
  void Sample();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  friend void RegisterAnimationTypes();

  std::shared_ptr<AnimationClip> clip_;
  // Clips a template lists; they become states when the component wakes.
  std::vector<std::shared_ptr<AnimationClip>> clips_;
  bool playAutomatically_ = true;
  AnimationMixer mixer_;
};

}  // namespace engine
