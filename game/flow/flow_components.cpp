/*
 * Registers the level record with its task text and the tutorial hook with its two action fields,
 * so that data can name these types and set those fields.
 */
#include "game/flow/flow_components.h"

#include "engine/assets/component_registry.h"
#include "game/flow/level_data.h"
#include "game/flow/tutorial_handler.h"

void RegisterFlowComponents() {
  using engine::ComponentRegistry;
  using Infrastructure::LevelData;
  using Infrastructure::TutorialHandler;
  ComponentRegistry::Register<LevelData>("LevelData").Field("LevelTaskText", &LevelData::LevelTaskText);
  ComponentRegistry::Register<TutorialHandler>("TutorialHandler")
      .Field("HasTutorialActions", &TutorialHandler::HasTutorialActions)
      .Field("NoTutorialActions", &TutorialHandler::NoTutorialActions);
}
