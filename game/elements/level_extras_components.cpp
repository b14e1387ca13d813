/*
 * Registers ropes, block areas, body activators, joint areas and scenery with the component
 * registry, as the closing step of RegisterElementComponents. Keys equal the member names, and a
 * derived type names its parent through Base instead of repeating the parent's fields. Types with
 * nothing to set are still registered, by name alone.
 */
#include "game/elements/level_extras_components.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/field_record.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/activate_rigidbody.h"
#include "game/elements/block_area.h"
#include "game/elements/block_item.h"
#include "game/elements/center_of_mass.h"
#include "game/elements/erasable_rope.h"
#include "game/elements/joint_area.h"
#include "game/elements/override_fail_image_pos.h"
#include "game/elements/parallax_controller.h"
#include "game/elements/pendulum_rope.h"
#include "game/elements/rigidbody_with_vector.h"
#include "game/elements/rope_child.h"
#include "game/elements/set_all_rigidbodies_simulating_in_root.h"
#include "game/elements/set_rigidbody_state.h"
#include "game/elements/tutor_skip.h"
#include "game/geometry/physical_erasable_mesh.h"

void RegisterLevelExtrasComponents() {
  using engine::ComponentRegistry;

  // These names stand for the enum's values in data; a new rope mode needs its own pair here.
  ComponentRegistry::RegisterEnum<RopeSimulationType>(
      "RopeSimulationType",
      {{"afterFingerUp", RopeSimulationType::afterFingerUp}, {"always", RopeSimulationType::always}});

  // linkNumThresholdToReset has no range here because ErasableRope::Awake clamps it to 0..10 and
  // logs an error: 12 becomes 10. With a threshold of 3, an afterFingerUp rope is restored when 2
  // links are left, but 3 left can win.
  ComponentRegistry::Register<ErasableRope>("ErasableRope")
      .Field("ropeSimulationType", &ErasableRope::ropeSimulationType)
      .Field("hintHinges", &ErasableRope::hintHinges)
      .Field("notifyIfWasInteracted", &ErasableRope::notifyIfWasInteracted)
      .Field("notifyIfFullyErased", &ErasableRope::notifyIfFullyErased)
      .Field("linkNumThresholdToReset", &ErasableRope::linkNumThresholdToReset);
  // Base brings in the rope settings, so only the pendulum's own fields are listed.
  ComponentRegistry::Register<PendulumRope>("PendulumRope")
      .Base<ErasableRope>()
      .Field("dir", &PendulumRope::dir)
      .Field("force", &PendulumRope::force)
      .Field("pendulumRigidbody", &PendulumRope::pendulumRigidbody);
  ComponentRegistry::Register<RopeChild>("RopeChild");

  ComponentRegistry::Register<BlockArea>("BlockArea");
  ComponentRegistry::Register<BlockItem>("BlockItem");

  // The three activators do not share a Base, so each one lists delay for itself.
  ComponentRegistry::Register<ActivateRigidbodyDynamic>("ActivateRigidbodyDynamic")
      .Field("delay", &ActivateRigidbodyDynamic::delay);
  ComponentRegistry::Register<ActivateRigidbodySimulating>("ActivateRigidbodySimulating")
      .Field("delay", &ActivateRigidbodySimulating::delay);
  ComponentRegistry::Register<ActivateRigidbodyMoving>("ActivateRigidbodyMoving")
      .Field("delay", &ActivateRigidbodyMoving::delay)
      .Field("speedVector", &ActivateRigidbodyMoving::speedVector)
      .Field("stopArea", &ActivateRigidbodyMoving::stopArea);
  ComponentRegistry::Register<SetRigidbodyState>("SetRigidbodyState")
      .Field("simulated", &SetRigidbodyState::simulated)
      .Field("includeAllChilds", &SetRigidbodyState::includeAllChilds)
      .Field("_rigidbodyType2D", &SetRigidbodyState::_rigidbodyType2D);
  ComponentRegistry::Register<SetAllRigidbodiesSimulatingInRoot>("SetAllRigidbodiesSimulatingInRoot")
      .Field("state", &SetAllRigidbodiesSimulatingInRoot::state);
  ComponentRegistry::Register<RigidbodyWithVector>("RigidbodyWithVector")
      .Field("vector", &RigidbodyWithVector::vector)
      .Field("needNotify", &RigidbodyWithVector::needNotify);
  ComponentRegistry::Register<CenterOfMass>("CenterOfMass")
      .Field("localCenterOfMass", &CenterOfMass::localCenterOfMass);

  // JointArea copies _layerMask into its contact filter in Start, so a value set after that has no
  // effect. The member is a plain 32-bit number that starts with all bits set, hence the setter
  // that unpacks the LayerMask.
  ComponentRegistry::Register<JointArea>("JointArea")
      .Field("notifyWhenMoreThan1Solution", &JointArea::notifyWhenMoreThan1Solution)
      .Field("physicalErasableMesh", &JointArea::physicalErasableMesh)
      .Setter<engine::LayerMask>(
          "_layerMask", [](JointArea& area, engine::LayerMask mask) { area._layerMask = mask.bits; });

  // A layer is plain data and not a component, so it is registered as a record, ahead of the
  // controller that lists _parallaxLayers.
  ComponentRegistry::RegisterRecord<ParallaxLayer>("ParallaxLayer")
      .Field("layerSpeed", &ParallaxLayer::layerSpeed)
      .Field("endPosition", &ParallaxLayer::endPosition)
      .Field("layerTransform", &ParallaxLayer::layerTransform);
  ComponentRegistry::Register<ParallaxController>("ParallaxController")
      .Field("GeneralSpeed", &ParallaxController::GeneralSpeed)
      .Field("_parallaxLayers", &ParallaxController::_parallaxLayers);
  // No fields: the entry only makes the type known by its name.
  ComponentRegistry::Register<TutorSkip>("TutorSkip");
  ComponentRegistry::Register<OverrideFailImagePos>("OverrideFailImagePos")
      .Field("canvasPos", &OverrideFailImagePos::canvasPos);
}
