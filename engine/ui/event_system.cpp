/*
 * Turns one pointer sample per frame into handler calls on scene objects. RunPhase reads the
 * sample and passes it to Process, which raycasts, settles enter and exit, and then runs Press,
 * Move or Release as the pressed state requires. These steps share pointer_, which is also what
 * the handlers receive, so a handler can change what follows. Objects are held there through Ref
 * and fetched again after handlers have run, because a handler may destroy them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

namespace ee = execute_events;

constexpr double kDoubleClickSeconds = 0.3;

PointerSample ReadPrimaryPointer() {
  return PointerSample{Input::PointerPosition(), Input::PointerDown(), Input::PointerHeld(),
                       Input::PointerUp()};
}

std::function<PointerSample()>& PointerSource() {
  static std::function<PointerSample()> source = ReadPrimaryPointer;
  return source;
}

// The nearest object at or above `go` that takes enter or exit.
GameObject* HoverOwner(GameObject* go) {
  // An object with only an exit handler counts too; otherwise it would never be recorded as
  // entered and could not hear the exit.
  for (GameObject* at = go; at; at = at->parent()) {
    if (ee::CanHandle<IPointerEnterHandler>(at) || ee::CanHandle<IPointerExitHandler>(at)) return at;
  }
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  // Searched afresh on each call, so a system that is disabled gives way to the next enabled one.
  for (EventSystem* es : rt->scene().FindObjectsOfType<EventSystem>()) {
    if (es->isActiveAndEnabled()) return es;
  }
  return nullptr;
}

void EventSystem::SetPointerSource(std::function<PointerSample()> source) {
  // Null hands the pointer back; it never switches the events off.
  PointerSource() = source ? std::move(source) : ReadPrimaryPointer;
}

void EventSystem::RunPhase() {
  EventSystem* es = current();
  if (!es || !PointerSource()) return;
  es->Process(PointerSource()());
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
  std::vector<RaycastResult> hits;
  if (!IsFinite(screenPoint)) return hits;
  // Hit tests read the rectangles, so these must reflect changes made earlier in the frame.
  Canvas::UpdateAllLayouts();
  std::vector<Canvas*> canvases = Canvas::RootCanvases();
  // Drawn last is on top: walk canvases and their graphics back to front reversed.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    std::vector<Graphic*> graphics = (*c)->GraphicsInOrder();
    // With graphics A, B, C in drawing order the hits come out C, B, A, which lets Raycast take
    // the front one.
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic* graphic = *g;
      if (!graphic->raycastTarget() || !graphic->Raycast(screenPoint)) continue;
      if (!CanvasGroup::BlocksRaycasts(graphic->gameObject())) continue;
      hits.push_back(RaycastResult{graphic->gameObject(), graphic, (*c)->sortingOrder()});
    }
  }
  return hits;
}

GameObject* EventSystem::Raycast(Vec2 screenPoint) {
  auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject() const {
  return static_cast<bool>(pointer_.pointerCurrentRaycast);
}

void EventSystem::Process(const PointerSample& sample) {
  if (!IsFinite(sample.position)) return;
  // The first sample has no predecessor, so its delta is zero rather than a jump from the origin.
  pointer_.delta = hasPosition_ ? sample.position - pointer_.position : Vec2{};
  pointer_.position = sample.position;
  hasPosition_ = true;
  pointer_.used = false;

  GameObject* hit = Raycast(sample.position);
  pointer_.pointerCurrentRaycast = Ref<GameObject>(hit);

  // Enter goes out before down, so a touch that lands straight on a target is hovering it by the
  // time it is pressed.
  if (sample.down && !pressed_) {
    HandleEnterExit(hit);
    Press(hit);
  } else if (pressed_ && (sample.held || sample.up)) {
    HandleEnterExit(hit);
    Move();
  } else {
    HandleEnterExit(hit);
  }
  // A tap that goes down and up within one frame runs Press and then Release in this same call. A
  // press whose sample shows neither held nor down also ends here, even if no up was reported.
  if (pressed_ && (sample.up || (!sample.held && !sample.down))) Release(hit);
}

void EventSystem::HandleEnterExit(GameObject* hit) {
  GameObject* owner = HoverOwner(hit);
  GameObject* old = pointer_.pointerEnter.get();
  // Moving between children of the same owner changes nothing, so neither event is sent.
  if (owner == old) return;
  pointer_.pointerEnter = Ref<GameObject>(owner);
  if (old) ee::Execute<IPointerExitHandler>(old, pointer_, &IPointerExitHandler::OnPointerExit);
  // The exit handler may have destroyed the new owner or changed what is hovered, so enter is sent
  // only if the record still names it.
  if (owner && pointer_.pointerEnter.get() == owner)
    ee::Execute<IPointerEnterHandler>(owner, pointer_, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::Press(GameObject* hit) {
  pressed_ = true;
  pointer_.eligibleForClick = true;
  pointer_.delta = {};
  pointer_.dragging = false;
  pointer_.useDragThreshold = true;
  pointer_.pressPosition = pointer_.position;

  GameObject* pressed =
      ee::ExecuteHierarchy<IPointerDownHandler>(hit, pointer_, &IPointerDownHandler::OnPointerDown);
  // With nobody taking the down, a click handler still owns the press so the release can click.
  if (!pressed) pressed = ee::GetEventHandler<IPointerClickHandler>(hit);

  double now = Time::realtimeSinceStartup();
  // The time runs from press to press. Presses on one object at 1.0, 1.2 and 1.6 s count 1, 2 and
  // 1, as the last gap of 0.4 s is too long.
  if (pressed && lastPress_.get() == pressed && now - pointer_.clickTime < kDoubleClickSeconds)
    ++pointer_.clickCount;
  else
    pointer_.clickCount = 1;
  pointer_.clickTime = now;
  lastPress_ = Ref<GameObject>(pressed);

  pointer_.pointerPress = Ref<GameObject>(pressed);
  pointer_.rawPointerPress = Ref<GameObject>(hit);
  // The drag target is found separately from the press target, so a button inside a draggable
  // parent can take the down while the parent takes the drag.
  GameObject* drag = ee::GetEventHandler<IDragHandler>(hit);
  pointer_.pointerDrag = Ref<GameObject>(drag);
  if (drag)
    ee::Execute<IInitializePotentialDragHandler>(drag, pointer_,
                                                 &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move() {
  GameObject* drag = pointer_.pointerDrag.get();
  if (!drag) return;
  bool moved = pointer_.delta.SqrLength() > 0;
  if (!pointer_.dragging && moved) {
    float travelled = Vec2::Distance(pointer_.position, pointer_.pressPosition);
    // Distance is measured from the press point, not summed along the path. With a threshold of
    // 10, a press at (100, 100) starts dragging at (106, 108), exactly 10 away. A handler can
    // clear useDragThreshold during the press to start on the first movement.
    if (!pointer_.useDragThreshold || travelled >= dragThreshold_) {
      ee::Execute<IBeginDragHandler>(drag, pointer_, &IBeginDragHandler::OnBeginDrag);
      pointer_.dragging = true;
    }
  }
  if (!pointer_.dragging || !moved) return;
  // A drag taken by another object than the press ends the press: no click comes of it.
  GameObject* press = pointer_.pointerPress.get();
  if (press && press != drag) {
    ee::Execute<IPointerUpHandler>(press, pointer_, &IPointerUpHandler::OnPointerUp);
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.reset();
    pointer_.rawPointerPress.reset();
  }
  // Fetched again because the begin-drag and up handlers above may have destroyed or replaced the
  // target.
  if (GameObject* d = pointer_.pointerDrag.get())
    ee::Execute<IDragHandler>(d, pointer_, &IDragHandler::OnDrag);
}

void EventSystem::Release(GameObject* hit) {
  pressed_ = false;
  GameObject* press = pointer_.pointerPress.get();
  if (press) ee::Execute<IPointerUpHandler>(press, pointer_, &IPointerUpHandler::OnPointerUp);
  // The up handler may have switched things off; look again at what is under the pointer.
  press = pointer_.pointerPress.get();
  GameObject* clickTarget = ee::GetEventHandler<IPointerClickHandler>(hit);
  // A click needs the object that owns the press to be the nearest click handler under the release
  // point as well. Releasing elsewhere, or after another object took the drag, gives none.
  if (press && press == clickTarget && pointer_.eligibleForClick)
    ee::Execute<IPointerClickHandler>(press, pointer_, &IPointerClickHandler::OnPointerClick);
  if (pointer_.dragging) {
    if (GameObject* d = pointer_.pointerDrag.get())
      ee::Execute<IEndDragHandler>(d, pointer_, &IEndDragHandler::OnEndDrag);
  }
  pointer_.eligibleForClick = false;
  pointer_.pointerPress.reset();
  pointer_.rawPointerPress.reset();
  pointer_.pointerDrag.reset();
  pointer_.dragging = false;
}

void EventSystem::OnDisable() {
  // A press in progress ends with the event system; its holder still hears the up.
  if (pressed_) {
    pressed_ = false;
    if (GameObject* press = pointer_.pointerPress.get())
      ee::Execute<IPointerUpHandler>(press, pointer_, &IPointerUpHandler::OnPointerUp);
    pointer_.pointerPress.reset();
    pointer_.pointerDrag.reset();
    pointer_.dragging = false;
  }
  if (GameObject* old = pointer_.pointerEnter.get())
    ee::Execute<IPointerExitHandler>(old, pointer_, &IPointerExitHandler::OnPointerExit);
  // Cleared so that a target still under the pointer gets a new enter once the system runs again.
  pointer_.pointerEnter.reset();
}

}  // namespace engine
