#include "game/flow/physic_hint_controller.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

void NotifyAll(const std::vector<engine::Ref<Ombrel::PuzzleElement>>& results) {
  const auto copy = results;  // a notified element may change the list
  for (const auto& result : copy) {
    if (result) result->Notify();
  }
}

}  // namespace

void PhysicHintController::Init() {
  _animation = GetComponent<engine::Animation>();
  if (!_animation) _animation = gameObject()->AddComponent<engine::Animation>();

  Unsubscribe();  // a second Init must not make each win count twice
  _physicHints.clear();
  for (engine::Component* c : gameObject()->GetComponentsInChildren<engine::Component>(false)) {
    if (auto hint = engine::RefAs<IPhysicHint>(c)) _physicHints.push_back(std::move(hint));
  }
  if (_physicHints.empty()) engine::Log::Error("NO PHYSIC HINT");

  for (const auto& hint : _physicHints) {
    if (!hint) continue;
    engine::EventToken token = hint->WonWithHint().Subscribe([this] { CheckIfAllHintsWon(); }, this);
    subscriptions_.emplace_back(hint, token);
  }
}

void PhysicHintController::PreActivate() { NotifyAll(resultsWhenPreActivated); }

void PhysicHintController::Activate() { NotifyAll(resultsWhenActivated); }

void PhysicHintController::CheckIfAllHintsWon() {
  // No counter: every report tests all hints again, and each one that finds them all won plays.
  for (const auto& hint : _physicHints) {
    if (hint && !hint->IsWonWithHint()) return;  // a destroyed element counts as absent
  }
  PlaySimulation();
}

void PhysicHintController::PlaySimulation() {
  NotifyAll(resultsWhenHintWon);
  CountdownToWin();
  PlayAnimation();
}

void PhysicHintController::PlayAnimation() {
  if (!AnimationClip) return;
  engine::Animation* animation = _animation.get();
  if (!animation) return;
  AnimationClip->SetWrapMode(engine::WrapMode::ClampForever);
  const std::string& name = AnimationClip->name();
  engine::AnimationState* state = animation->GetState(name);
  // An animation component added by Init (or one made without this clip) has no such state yet.
  if (!state) state = animation->AddClip(AnimationClip);
  if (!state) return;
  state->SetLayer(1);
  animation->Blend(name, 1.0f, engine::Animation::kDefaultFadeLength);
}

engine::RoutineHandle PhysicHintController::CountdownToWin() { return StartCoroutine(CountdownRoutine()); }

engine::Routine PhysicHintController::CountdownRoutine() {
  // A time the designer left broken must not hold the win back forever.
  const double wait = std::isfinite(_timeBeforeWin) && _timeBeforeWin > 0 ? _timeBeforeWin : 0.0;
  co_await engine::WaitForSeconds(wait);
  if (Completed.HasSubscribers()) Completed.Raise();
}

void PhysicHintController::Unsubscribe() {
  for (auto& [hint, token] : subscriptions_) {
    if (hint) hint->WonWithHint().Unsubscribe(token);
  }
  subscriptions_.clear();
}
