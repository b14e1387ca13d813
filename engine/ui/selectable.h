#pragma once

#include "engine/core/component.h"

namespace engine {

// A control that takes input only while it and its canvas groups are interactable.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Its own switch, and every canvas group at and above it.
  bool IsInteractable() const;

 private:
  bool interactable_ = true;
};

}  // namespace engine
