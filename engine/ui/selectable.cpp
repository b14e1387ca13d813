#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

}  // namespace engine
