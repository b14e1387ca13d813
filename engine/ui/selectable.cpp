/*
 * Asks the canvas groups about input only when the control's own switch is on, and looks its
 * picture up on each call.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

UiImage* Selectable::image() const { return gameObject() ? gameObject()->GetComponent<UiImage>() : nullptr; }

}  // namespace engine
