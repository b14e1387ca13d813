#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;

// The primary pointer as the event system reads it in one frame, in logical screen pixels.
struct PointerSample {
  Vec2 position;
  bool down = false;  // went down this frame
  bool held = false;
  bool up = false;  // released this frame
};

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int sortingOrder = 0;
};

// Turns the primary pointer into pointer events for the user interface: enter and exit as the
// pointer moves over targets, down to the target under a press, up to whatever took the down,
// click after the up when the press is released over the object that took it, and drag.
// Targets are raycast graphics whose canvas groups all block raycasts, the topmost first.
class EventSystem : public Component {
 public:
  std::string TypeName() const override { return "EventSystem"; }

  // The first active, enabled event system of the current scene, or null.
  static EventSystem* current();
  // For the runtime's UI-events phase: the current event system reads the pointer source.
  static void RunPhase();
  // Where RunPhase reads the pointer; null restores the default, the primary pointer.
  static void SetPointerSource(std::function<PointerSample()> source);

  // Pixels the pointer must move from its press before a drag begins.
  float pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels; }

  // Sends this frame's events for the pointer.
  void Process(const PointerSample& pointer);

  // Every target under a point, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  // The topmost target under a point, or null.
  static GameObject* Raycast(Vec2 screenPoint);

  // The pointer is over a target now.
  bool IsPointerOverGameObject() const;
  const PointerEventData& pointer() const { return pointer_; }

 protected:
  void OnDisable() override;

 private:
  friend void RegisterUiTypes();
  void HandleEnterExit(GameObject* hit);
  void Press(GameObject* hit);
  void Move();
  void Release(GameObject* hit);

  PointerEventData pointer_;
  bool pressed_ = false;
  bool hasPosition_ = false;
  float dragThreshold_ = 10;
  Ref<GameObject> lastPress_;
};

}  // namespace engine
