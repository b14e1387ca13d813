#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

// The playing and blending of clip states shared by the animation component and the animator.
// Requests (play, cross-fade, blend, queue, stop) change states at once; Update advances time and
// fades and writes the blended values onto the objects under the animated root.
//
// Blending, per property: layers from the highest down take weight, each at most what is left
// (a layer whose weights sum past 1 is normalised); what no layer takes keeps the value the
// property had when it began to be animated. Active and sprite take one key's value, not a mix.
class AnimationMixer {
 public:
  AnimationMixer();
  ~AnimationMixer();
  AnimationMixer(const AnimationMixer&) = delete;
  AnimationMixer& operator=(const AnimationMixer&) = delete;

  // A state named `name` for `clip`; replaces a state of the same name.
  AnimationState* AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
  void RemoveClip(const std::string& name);
  AnimationState* GetState(const std::string& name) const;
  const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }
  int clipCount() const;

  // Each returns false (or null) when there is no state of that name.
  bool Play(const std::string& name, PlayMode mode, std::int64_t frame);
  bool CrossFade(const std::string& name, float fadeLength, PlayMode mode, std::int64_t frame);
  bool Blend(const std::string& name, float targetWeight, float fadeLength, std::int64_t frame);
  AnimationState* PlayQueued(const std::string& name, QueueMode queue, PlayMode mode, std::int64_t frame);
  void Stop();
  void Stop(const std::string& name);

  bool IsPlaying() const;
  // The state or a queued copy of it.
  bool IsPlaying(const std::string& name) const;

  // Starts due queued states, advances by `deltaTime`, writes the mix, then stops states that
  // have run out (a Once clip shows its last frame on the frame it ends).
  void Update(GameObject& root, float deltaTime, std::int64_t frame);
  // Writes the mix as it stands, without advancing.
  void Sample(GameObject& root);

 private:
  // One animated property of one object, with the value it had before animation took it.
  struct Channel {
    Ref<GameObject> target;
    float base = 0;
    std::shared_ptr<Sprite> baseSprite;
    bool touched = false;
    // This frame's contributions.
    float sum = 0;
    float taken = 0;
    float bestWeight = -1;
    std::shared_ptr<Sprite> bestSprite;
  };

  void StopState(AnimationState& s);
  void StartPendingQueued(std::int64_t frame);
  void Apply(GameObject& root);
  GameObject* Resolve(GameObject& root, const std::string& path);
  void RemoveFinishedClones();

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::map<std::string, Ref<GameObject>> paths_;
  std::map<std::pair<const void*, int>, Channel> channels_;
  std::set<std::pair<std::string, int>> warned_;
};

}  // namespace engine
