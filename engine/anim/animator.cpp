#include "engine/anim/animator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void AnimatorController::AddState(AnimatorStateDef state) {
  if (defaultState_.empty()) defaultState_ = state.name;
  states_.push_back(std::move(state));
}

const AnimatorStateDef* AnimatorController::FindState(const std::string& name) const {
  for (const auto& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  controller_ = std::move(controller);
  Rebuild();
}

void Animator::Rebuild() {
  mixer_.Stop();
  current_.clear();
  fadingFrom_.clear();
  setTriggers_.clear();
  if (!controller_) return;
  for (const auto& def : controller_->states()) {
    // A state without a clip still takes part in the graph; it animates nothing.
    auto clip = def.clip ? def.clip : std::make_shared<AnimationClip>(def.name);
    if (AnimationState* st = mixer_.AddClip(clip, def.name)) {
      st->SetSpeed(def.speed);
      // Animator states hold their last frame; their normalised time runs on past 1 for exit times.
      st->SetWrapMode(clip->wrapMode() == WrapMode::Loop ? WrapMode::Loop : WrapMode::ClampForever);
    }
  }
}

void Animator::SetTrigger(const std::string& name) {
  if (!controller_ || !controller_->HasTrigger(name)) {
    Log::Warning("animator on '" + (gameObject() ? gameObject()->Path() : std::string("?")) +
                 "': no trigger named '" + name + "'");
    return;
  }
  setTriggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) { setTriggers_.erase(name); }

bool Animator::Play(const std::string& state) {
  if (!controller_ || !controller_->FindState(state)) return false;
  Enter(state, 0);
  return true;
}

bool Animator::IsInTransition() const {
  if (fadingFrom_.empty()) return false;
  AnimationState* from = mixer_.GetState(fadingFrom_);
  return from && from->enabled();
}

float Animator::currentStateNormalizedTime() const {
  AnimationState* s = mixer_.GetState(current_);
  return s ? s->normalizedTime() : 0.0f;
}

void Animator::Awake() {
  // A controller given by content arrives before the component wakes, without SetController.
  if (controller_ && mixer_.states().empty()) Rebuild();
}

void Animator::OnEnable() {
  // Like a fresh start each time the animator comes on: default state, no pending triggers.
  current_.clear();
  fadingFrom_.clear();
  setTriggers_.clear();
  mixer_.Stop();
}

void Animator::Enter(const std::string& state, float fade) {
  std::int64_t frame = Time::frameCount();
  if (state == current_ || !(fade > 0)) {
    // Entering the state it is in starts it again.
    mixer_.Stop(state);
    mixer_.Play(state, PlayMode::StopAll, frame);
    fadingFrom_.clear();
  } else {
    mixer_.CrossFade(state, fade, PlayMode::StopAll, frame);
    fadingFrom_ = current_;
  }
  current_ = state;
}

void Animator::Evaluate() {
  if (!controller_) return;
  if (current_.empty()) {
    if (controller_->defaultState().empty()) return;
    Enter(controller_->defaultState(), 0);
  }
  // Any-state transitions first, then the current state's own, in file order; one per frame.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : controller_->transitions()) {
      bool anyState = t.from.empty();
      if (anyState != (pass == 0)) continue;
      if (!anyState && t.from != current_) continue;
      if (!t.trigger.empty()) {
        if (!setTriggers_.count(t.trigger)) continue;
        setTriggers_.erase(t.trigger);
      } else {
        AnimationState* s = mixer_.GetState(current_);
        if (!s || s->normalizedTime() < t.exitTime) continue;
      }
      Enter(t.to, t.duration);
      return;
    }
  }
}

void Animator::LateUpdate() {
  Evaluate();
  mixer_.Update(*gameObject(), Time::deltaTime(), Time::frameCount());
}

}  // namespace engine
