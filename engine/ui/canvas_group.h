#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

class GameObject;

// Alpha, interactable and raycast-blocking switches for the subtree it sits on; groups on
// ancestors combine with it unless it ignores them. Disabled groups count for nothing.
class CanvasGroup : public Component {
 public:
  std::string TypeName() const override { return "CanvasGroup"; }

  float alpha() const { return alpha_; }
  // Clamped to 0..1; not-a-number is ignored.
  void SetAlpha(float value);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // The combined switches for an object, from its own groups up through its ancestors.
  static float AlphaOf(const GameObject* go);
  static bool AllowsInteraction(const GameObject* go);
  static bool BlocksRaycasts(const GameObject* go);

 protected:
  void Awake() override { SetAlpha(alpha_); }

 private:
  friend void RegisterUiTypes();
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
