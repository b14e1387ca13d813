#include "game/flow/tutorial_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Infrastructure {

void TutorialHandler::Handle(bool isTutorial) {
  const char* listName = isTutorial ? "HasTutorialActions" : "NoTutorialActions";
  // Copied: a notified element may change the lists.
  const std::vector<engine::Ref<Ombrel::PuzzleElement>> actions =
      isTutorial ? HasTutorialActions : NoTutorialActions;
  for (size_t i = 0; i < actions.size(); ++i) {
    // An empty or destroyed entry is a level-design fault; skip it instead of stopping the level.
    if (!actions[i]) {
      engine::Log::Error("TutorialHandler on " + gameObject()->Path() + ": " + listName + "[" +
                         std::to_string(i) + "] references no element");
      continue;
    }
    actions[i]->Notify();
  }
}

}  // namespace Infrastructure
