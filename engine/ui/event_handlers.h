#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

// The state of the pointer as the event system sends it with each event.
struct PointerEventData {
  Vec2 position;
  Vec2 delta;  // since the last frame
  Vec2 pressPosition;
  Ref<GameObject> pointerCurrentRaycast;  // the topmost target under the pointer
  Ref<GameObject> pointerEnter;           // what the pointer is over (took enter)
  Ref<GameObject> pointerPress;           // what took the pointer-down
  Ref<GameObject> rawPointerPress;        // what was hit at the pointer-down
  Ref<GameObject> pointerDrag;            // what takes the drag
  bool eligibleForClick = false;
  bool dragging = false;
  // A drag begins only once the pointer has moved the event system's threshold from its press.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;
  bool used = false;
  void Use() { used = true; }
};

// Components implement these to take pointer events. Each event goes to the nearest object, from
// the hit one up through its ancestors, that has an active, enabled component implementing the
// event's interface, and there to every such component.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
