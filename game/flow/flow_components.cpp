#include "game/flow/flow_components.h"

#include "engine/assets/component_registry.h"
#include "game/flow/level_data.h"
#include "game/flow/physic_hint_controller.h"
#include "game/flow/physics_overrides.h"
#include "game/flow/tutorial_handler.h"

void RegisterFlowComponents() {
  using engine::ComponentRegistry;
  using Infrastructure::LevelData;
  using Infrastructure::TutorialHandler;
  ComponentRegistry::Register<LevelData>("LevelData").Field("LevelTaskText", &LevelData::LevelTaskText);
  ComponentRegistry::Register<TutorialHandler>("TutorialHandler")
      .Field("HasTutorialActions", &TutorialHandler::HasTutorialActions)
      .Field("NoTutorialActions", &TutorialHandler::NoTutorialActions);
  ComponentRegistry::Register<PhysicHintController>("PhysicHintController")
      .Field("resultsWhenPreActivated", &PhysicHintController::resultsWhenPreActivated)
      .Field("resultsWhenActivated", &PhysicHintController::resultsWhenActivated);
  ComponentRegistry::Register<PhysicsOverrides>("PhysicsOverrides")
      .Field("GeneralPhysicSpeed", &PhysicsOverrides::GeneralPhysicSpeed);
}
