#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"

namespace engine {

// Raises onClick when a press is released over it (after the pointer-up), while it is
// interactable. Its object, or a child, needs a raycast graphic to be hit.
class Button : public Selectable, public IPointerClickHandler {
 public:
  std::string TypeName() const override { return "Button"; }

  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
