/*
 * Builds small UI scenes for tests and plays pointer gestures on them. A gesture stores one sample
 * and runs one frame, in which the event system fetches the sample and calls the handlers of the
 * objects concerned; a recorder turns such calls into strings the test can compare.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace rubout_test {

// A rectangle placed by its bottom-left corner in the parent's rectangle.
inline engine::RectTransform* PlaceBox(engine::GameObject* go, engine::Rect r) {
  // An existing RectTransform is reused, so a box can be placed again later.
  auto* rt = go->GetComponent<engine::RectTransform>();
  if (!rt) rt = go->AddComponent<engine::RectTransform>();
  // With anchors and pivot at zero the size delta is the full size and the anchored position the
  // bottom left corner: {100, 1000, 800, 50} covers x 100 to 900 and y 1000 to 1050.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta(r.size());
  rt->SetAnchoredPosition(r.min());
  return rt;
}

inline engine::GameObject* MakeCanvas(engine::Runtime& rt, const std::string& name, int sortingOrder = 0) {
  auto* go = rt.scene().CreateGameObject(name);
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  return go;
}

// An image covering `r` (screen pixels when the parent is a canvas).
inline engine::GameObject* MakeImage(engine::Runtime& rt, const std::string& name, engine::GameObject* parent,
                                     engine::Rect r) {
  auto* go = rt.scene().CreateGameObject(name, parent);
  PlaceBox(go, r);
  go->AddComponent<engine::UiImage>();
  return go;
}

// Writes every pointer event it takes as "<object>.<event>".
class PointerRecorder : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
 public:
  // The list is borrowed and must outlive the component. Several recorders may share one list,
  // which then shows the order across objects.
  explicit PointerRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerEnter(engine::PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(engine::PointerEventData&) override { Note("Down"); }
  void OnPointerUp(engine::PointerEventData&) override { Note("Up"); }
  void OnPointerClick(engine::PointerEventData&) override { Note("Click"); }

 private:
  void Note(const char* what) { log_->push_back(gameObject()->name() + "." + what); }
  std::vector<std::string>* log_;
};

// Drives an event system with one pointer sample per frame.
class ScriptedPointer {
 public:
  explicit ScriptedPointer(engine::Runtime& rt) : rt_(rt) {
    // The source is set on the class, not on one event system, and holds `this`: use one pointer
    // at a time, and do not copy or move it.
    engine::EventSystem::SetPointerSource([this] { return Take(); });
    rt_.uiEventsPhase = [] { engine::EventSystem::RunPhase(); };
  }
  ~ScriptedPointer() {
    engine::EventSystem::SetPointerSource(nullptr);
    rt_.uiEventsPhase = nullptr;
  }
  // The flags stand for pressed in this frame, held, and released in this frame.
  void Down(engine::Vec2 p) { Frame({p, true, true, false}); }
  void Move(engine::Vec2 p) { Frame({p, false, true, false}); }
  void Up(engine::Vec2 p) { Frame({p, false, false, true}); }
  void Hover(engine::Vec2 p) { Frame({p, false, false, false}); }
  void Tap(engine::Vec2 p) {
    Down(p);
    Up(p);
  }

 private:
  void Frame(engine::PointerSample s) {
    // Stored first, because the frame itself fetches it.
    next_ = s;
    rt_.RunFrame();
  }
  // The sample is not cleared, so a frame run outside these methods sees the last one again, even
  // a press.
  engine::PointerSample Take() { return next_; }

  engine::Runtime& rt_;
  engine::PointerSample next_;
};

}  // namespace rubout_test
