#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"

namespace engine {

// Which states a play request stops.
enum class PlayMode {
  StopSameLayer = 0,
  StopAll = 4,
};

// When a queued clip starts.
enum class QueueMode {
  CompleteOthers = 0,  // once every other state has completed
  PlayNow = 2,
};

// One clip as an animation component plays it: time, speed, weight and layer.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }

  // Playing.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  float weight() const { return weight_; }
  void SetWeight(float value);
  // Seconds into the clip; with Loop this grows past the length.
  float time() const { return time_; }
  void SetTime(float seconds);
  float normalizedTime() const;
  void SetNormalizedTime(float value);
  float speed() const { return speed_; }
  void SetSpeed(float value);
  // Higher layers take their weight first; lower ones share what is left.
  int layer() const { return layer_; }
  void SetLayer(int value) { layer_ = value; }
  float length() const { return clip_ ? clip_->length() : 0.0f; }
  // The clip's wrap mode unless one was set on this state.
  WrapMode wrapMode() const;
  void SetWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    hasWrapMode_ = true;
  }

  // A copy made by a queued play, removed once it has played.
  bool isQueuedClone() const { return queued_; }

 private:
  friend class AnimationMixer;
  AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
      : name_(std::move(name)), clip_(std::move(clip)) {}

  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  bool enabled_ = false;
  float weight_ = 0;
  float time_ = 0;
  float speed_ = 1;
  int layer_ = 0;
  WrapMode wrapMode_ = WrapMode::Default;
  bool hasWrapMode_ = false;

  // Fade toward a weight, at a fixed rate per second.
  bool fading_ = false;
  float fadeTarget_ = 0;
  float fadeRate_ = 0;
  bool stopWhenFaded_ = false;
  // A request in some frame takes effect from that frame's sample; time and fades advance from
  // the next frame on.
  std::int64_t startFrame_ = -1;
  std::int64_t fadeFrame_ = -1;

  bool queued_ = false;
  bool queuePending_ = false;
  PlayMode queuePlayMode_ = PlayMode::StopSameLayer;
  std::string sourceName_;  // for a queued copy, the state it copies
};

}  // namespace engine
