/*
 * Turns a component's clips into mixer states and passes play, fade and queue requests on with the
 * current frame number. The mixer uses that number to hold a new state or fade still until the
 * next frame. Awake has to create the states before Start can play the default one by name;
 * LateUpdate then advances and writes the mix.
 */
#include "engine/anim/animation.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
void NoState(const Animation& a, const std::string& name) {
  Log::Warning("animation on '" + (a.gameObject() ? a.gameObject()->Path() : std::string("?")) +
               "': no state named '" + name + "'");
}
}  // namespace

// Adds a state but plays nothing. The previous clip's state remains, and a state already using the
// new clip's name is kept as it is.
void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
  clip_ = std::move(clip);
  if (clip_ && !mixer_.GetState(clip_->name())) mixer_.AddClip(clip_, clip_->name());
}

AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> clip) {
  if (!clip) return nullptr;
  // Copied first, because the move below leaves clip empty.
  std::string name = clip->name();
  return mixer_.AddClip(std::move(clip), name);
}

AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  return mixer_.AddClip(std::move(clip), name);
}

bool Animation::Play() { return clip_ && Play(clip_->name()); }

bool Animation::Play(const std::string& name, PlayMode mode) {
  if (mixer_.Play(name, mode, Time::frameCount())) return true;
  NoState(*this, name);
  return false;
}

void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
  if (!mixer_.CrossFade(name, fadeLength, mode, Time::frameCount())) NoState(*this, name);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
  if (!mixer_.Blend(name, targetWeight, fadeLength, Time::frameCount())) NoState(*this, name);
}

AnimationState* Animation::PlayQueued(const std::string& name, QueueMode queue, PlayMode mode) {
  AnimationState* s = mixer_.PlayQueued(name, queue, mode, Time::frameCount());
  if (!s) NoState(*this, name);
  return s;
}

void Animation::Sample() {
  if (gameObject()) mixer_.Sample(*gameObject());
}

void Animation::Awake() {
  // Of two listed clips with the same name the first gets the state, and states added before
  // waking are kept.
  for (auto& c : clips_) {
    if (c && !mixer_.GetState(c->name())) mixer_.AddClip(c, c->name());
  }
  if (clip_ && !mixer_.GetState(clip_->name())) mixer_.AddClip(clip_, clip_->name());
}

void Animation::Start() {
  if (playAutomatically_ && clip_) Play();
}

void Animation::LateUpdate() { mixer_.Update(*gameObject(), Time::deltaTime(), Time::frameCount()); }

}  // namespace engine
