#pragma once

#include "engine/core/component.h"

namespace engine {

class UiImage;

// A control that takes input only while it and its canvas groups are interactable.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Its own switch, and every canvas group at and above it.
  bool IsInteractable() const;
  // The picture on its own object (what a button shows), or null.
  UiImage* image() const;

 protected:
  Selectable() = default;

 private:
  friend void RegisterUiTypes();
  bool interactable_ = true;
};

}  // namespace engine
