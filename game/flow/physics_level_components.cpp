#include "game/flow/physics_level_components.h"

#include "engine/assets/component_registry.h"
#include "engine/core/layers.h"
#include "game/flow/layers_override.h"
#include "game/flow/physic_hint_controller.h"
#include "game/flow/physics_controller.h"
#include "game/flow/physics_overrides.h"

void RegisterPhysicsLevelComponents() {
  using Infrastructure::LayersOverride;
  engine::ComponentRegistry::RegisterRecord<LayersOverride>("LayersOverride")
      .Field("layer1", &LayersOverride::layer1, engine::Between(0, engine::Layers::kCount - 1))
      .Field("layer2", &LayersOverride::layer2, engine::Between(0, engine::Layers::kCount - 1))
      .Field("ignore", &LayersOverride::ignore);
  engine::ComponentRegistry::Register<PhysicsOverrides>("PhysicsOverrides")
      .Field("GeneralPhysicSpeed", &PhysicsOverrides::GeneralPhysicSpeed)
      .Field("maxRotationSpeed", &PhysicsOverrides::maxRotationSpeed)
      .Field("maxTranslationSpeed", &PhysicsOverrides::maxTranslationSpeed)
      .Field("LayersOverrides", &PhysicsOverrides::LayersOverrides);
  engine::ComponentRegistry::Register<PhysicHintController>("PhysicHintController")
      .Field("AnimationClip", &PhysicHintController::AnimationClip)
      .Field("_timeBeforeWin", &PhysicHintController::_timeBeforeWin)
      .Field("resultsWhenPreActivated", &PhysicHintController::resultsWhenPreActivated)
      .Field("resultsWhenActivated", &PhysicHintController::resultsWhenActivated)
      .Field("resultsWhenHintWon", &PhysicHintController::resultsWhenHintWon);
  engine::ComponentRegistry::Register<PhysicsController>("PhysicsController");
}
