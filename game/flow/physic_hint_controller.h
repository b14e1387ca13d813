#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/level/i_physic_hint.h"
#include "game/level/puzzle_element.h"

// Plays a physics level's hint; its presence makes a level a physics level. Once every hint
// element of the level reports it was won under the hint, it notifies its won list, blends in its
// clip and, `_timeBeforeWin` seconds of game time later, raises Completed, on which the level is won.
class PhysicHintController : public engine::Component {
 public:
  std::string TypeName() const override { return "PhysicHintController"; }

  // Raised when the playback's countdown ends; not when the level copy goes away first.
  engine::Event<> Completed;

  // Editor-set. The clip is optional; the playback then runs without animation.
  std::shared_ptr<engine::AnimationClip> AnimationClip;
  float _timeBeforeWin = 0;  // seconds from the start of the playback to Completed
  std::vector<engine::Ref<Ombrel::PuzzleElement>> resultsWhenPreActivated;
  std::vector<engine::Ref<Ombrel::PuzzleElement>> resultsWhenActivated;
  std::vector<engine::Ref<Ombrel::PuzzleElement>> resultsWhenHintWon;

  // Set-up at level start: takes the animation component (adding one when missing) and the hint
  // elements on this object and its active descendants, and listens to each of them.
  void Init();
  // First and last steps of switching the hint on.
  void PreActivate();
  void Activate();

  const std::vector<engine::Ref<IPhysicHint>>& physicHints() const { return _physicHints; }

 protected:
  void OnDestroy() override { Unsubscribe(); }

 private:
  void CheckIfAllHintsWon();
  void PlaySimulation();
  void PlayAnimation();
  engine::RoutineHandle CountdownToWin();
  engine::Routine CountdownRoutine();
  void Unsubscribe();

  engine::Ref<engine::Animation> _animation;
  std::vector<engine::Ref<IPhysicHint>> _physicHints;
  std::vector<std::pair<engine::Ref<IPhysicHint>, engine::EventToken>> subscriptions_;
};
