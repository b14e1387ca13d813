/*
 * Tells the component registry about the level's results, collision sensors, puzzles and fail
 * zones. A Field entry pairs a text key with a pointer to a member, and here the key is the
 * member's own name. The enum and the plain data records come first, then the components, and the
 * last step hands over to RegisterLevelExtrasComponents. Taking a member's address needs the
 * complete class, hence the long include list.
 */
#include "game/elements/element_components.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/field_record.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/activate_puzzle_area.h"
#include "game/elements/animation_switcher.h"
#include "game/elements/attach_to_sliced_object.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/elements/check_sliced_object_with_attach.h"
#include "game/elements/check_static_puzzle_plus_puzzle.h"
#include "game/elements/classic_result.h"
#include "game/elements/collision_notifier.h"
#include "game/elements/collision_result.h"
#include "game/elements/default_erasable_puzzle.h"
#include "game/elements/default_result.h"
#include "game/elements/fail.h"
#include "game/elements/hint_mesh_erasable.h"
#include "game/elements/level_extras_components.h"
#include "game/elements/not_win_erasable_image.h"
#include "game/elements/physical_trigger_puzzle.h"
#include "game/elements/speed_fail.h"
#include "game/elements/time_fail.h"
#include "game/elements/touch_result.h"

// The compiler checks the member pointers but not the strings, so a misspelt key still builds.
// Renaming a member forces a change to its pointer only; the key is a separate choice.
void RegisterElementComponents() {
  using engine::ComponentRegistry;

  ComponentRegistry::RegisterEnum<AnimationResult>(
      "AnimationResult",
      {{"OnLevelWon", AnimationResult::OnLevelWon}, {"OnLevelFailed", AnimationResult::OnLevelFailed}});
  // DefaultResult holds these by value in a vector, so the type is registered as a record and not
  // as a component.
  ComponentRegistry::RegisterRecord<AnimationSwitchData>("AnimationSwitchData")
      .Field("transitionSpeed", &AnimationSwitchData::transitionSpeed)
      .Field("Animation", &AnimationSwitchData::Animation)
      .Field("AnimationClips", &AnimationSwitchData::AnimationClips);
  ComponentRegistry::RegisterRecord<AnimatorSwitchData>("AnimatorSwitchData")
      .Field("Animator", &AnimatorSwitchData::Animator)
      .Field("AnimationResult", &AnimatorSwitchData::AnimationResult);
  // There is no Base call, so delay and the two object lists, which DefaultResult inherits from
  // SwitchingResult, are listed by hand. A field added to that base needs its own line here.
  ComponentRegistry::Register<DefaultResult>("DefaultResult")
      .Field("delay", &DefaultResult::delay)
      .Field("_objectsToDisable", &DefaultResult::_objectsToDisable)
      .Field("_objectsToEnable", &DefaultResult::_objectsToEnable)
      .Field("_animationSwitchData", &DefaultResult::_animationSwitchData);
  ComponentRegistry::Register<ClassicResult>("ClassicResult")
      .Field("delay", &ClassicResult::delay)
      .Field("_objectsToDisable", &ClassicResult::_objectsToDisable)
      .Field("_objectsToEnable", &ClassicResult::_objectsToEnable)
      .Field("_animatorSwitchData", &ClassicResult::_animatorSwitchData);

  // This threshold does not replace the one in Fail, which tests the mass again, against its own
  // value, for a collider the sensor reports.
  ComponentRegistry::Register<CollisionNotifier>("CollisionNotifier")
      .Field("_overridenMassThreshold", &CollisionNotifier::_overridenMassThreshold);
  ComponentRegistry::Register<CollisionResult>("CollisionResult")
      .Field("_collisionNotifier", &CollisionResult::_collisionNotifier);
  ComponentRegistry::Register<TouchResult>("TouchResult")
      .Field("_collisionNotifier", &TouchResult::_collisionNotifier)
      .Field("setCollisionPosTransform", &TouchResult::setCollisionPosTransform);

  ComponentRegistry::Register<PhysicalTriggerPuzzle>("PhysicalTriggerPuzzle")
      .Field("_positiveResult", &PhysicalTriggerPuzzle::_positiveResult)
      .Field("_negativeResult", &PhysicalTriggerPuzzle::_negativeResult)
      .Field("_holdTimeForWin", &PhysicalTriggerPuzzle::_holdTimeForWin)
      .Field("_delayBeforeLevelLosing", &PhysicalTriggerPuzzle::_delayBeforeLevelLosing)
      .Field("_overridenMassThreshold", &PhysicalTriggerPuzzle::_overridenMassThreshold)
      .Field("_immediatelyWinCollision", &PhysicalTriggerPuzzle::_immediatelyWinCollision);
  // Only the added count is listed; the trigger settings come in through Base, as they do for the
  // next two puzzles.
  ComponentRegistry::Register<CheckRigidbodiesNumPuzzle>("CheckRigidbodiesNumPuzzle")
      .Base<PhysicalTriggerPuzzle>()
      .Field("rigidbodiesNumToWin", &CheckRigidbodiesNumPuzzle::rigidbodiesNumToWin);
  // A setter stands in for Field because the value arrives as an engine::LayerMask while the
  // member stores only its bits.
  ComponentRegistry::Register<CheckStaticPuzzlePlusPuzzle>("CheckStaticPuzzlePlusPuzzle")
      .Base<PhysicalTriggerPuzzle>()
      .Setter<engine::LayerMask>("LayerMasksToCheck",
                                 [](CheckStaticPuzzlePlusPuzzle& zone, engine::LayerMask mask) {
                                   zone.LayerMasksToCheck = mask.bits;
                                 });
  // The Base is PhysicalTriggerPuzzle and not CheckRigidbodiesNumPuzzle, so rigidbodiesNumToWin
  // has to be listed again.
  ComponentRegistry::Register<CheckSlicedObjectWithAttach>("CheckSlicedObjectWithAttach")
      .Base<PhysicalTriggerPuzzle>()
      .Field("rigidbodiesNumToWin", &CheckSlicedObjectWithAttach::rigidbodiesNumToWin);
  ComponentRegistry::Register<AttachToSlicedObject>("AttachToSlicedObject");
  ComponentRegistry::Register<ActivatePuzzleArea>("ActivatePuzzleArea")
      .Field("triggerPuzzles", &ActivatePuzzleArea::triggerPuzzles);

  // Despite the name the value is a fraction, not a percentage: 80 percent is entered as 0.8.
  ComponentRegistry::Register<DefaultErasablePuzzle>("DefaultErasablePuzzle")
      .Field("OverridenAreaPercentForWin", &DefaultErasablePuzzle::OverridenAreaPercentForWin,
             engine::Between(0.0f, 1.0f));
  ComponentRegistry::Register<NotWinErasableImage>("NotWinErasableImage")
      .Field("allowEraseAfterFinish", &NotWinErasableImage::allowEraseAfterFinish)
      .Field("hintable", &NotWinErasableImage::hintable);
  // Zero is a legal setting and selects the default share, 0.95, rather than a win with nothing
  // wiped.
  ComponentRegistry::Register<HintMeshErasable>("HintMeshErasable")
      .Field("OverridenAreaPercentForWin", &HintMeshErasable::OverridenAreaPercentForWin,
             engine::Between(0.0f, 1.0f));

  // Leaving _collisionNotifier unset makes the zone poll its own collider. With both tag flags on,
  // either tag is enough; with both off, tags are ignored. A hold time of 0 means no wait.
  ComponentRegistry::Register<Fail>("Fail")
      .Field("checkPuzzleTagOnly", &Fail::checkPuzzleTagOnly)
      .Field("checkFailTagOnly", &Fail::checkFailTagOnly)
      .Field("_fatalFail", &Fail::_fatalFail)
      .Field("_holdTimeForLosing", &Fail::_holdTimeForLosing)
      .Field("_overridenMassThreshold", &Fail::_overridenMassThreshold)
      .Field("_collisionNotifier", &Fail::_collisionNotifier);
  ComponentRegistry::Register<SpeedFail>("SpeedFail")
      .Field("targetRigidbody", &SpeedFail::targetRigidbody)
      .Field("timeBeforeLosing", &SpeedFail::timeBeforeLosing)
      .Field("checkVelocityByX", &SpeedFail::checkVelocityByX)
      .Field("checkVelocityByY", &SpeedFail::checkVelocityByY)
      .Field("checkAngularVelocity", &SpeedFail::checkAngularVelocity)
      .Field("_fatalFail", &SpeedFail::_fatalFail);
  // The key here is isFatalFail, while Fail and SpeedFail use _fatalFail, so settings cannot be
  // copied across unchanged.
  ComponentRegistry::Register<TimeFail>("TimeFail")
      .Field("timeBeforeLosing", &TimeFail::timeBeforeLosing)
      .Field("isFatalFail", &TimeFail::isFatalFail);
  // Ropes, block areas, body activators and scenery.
  RegisterLevelExtrasComponents();
}
