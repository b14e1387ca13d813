#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/i_erasing_line.h"
#include "game/level/i_block_area.h"
#include "game/level/i_erasable.h"
#include "game/level/i_winnable.h"
#include "game/level/puzzle_element.h"

namespace stroke_test {

using engine::Vec2;
using engine::Vec3;

// The eraser stroke as a real trigger collider on its own object at the origin, placed as an
// axis-aligned box each frame; its bounds follow it, as the eraser's do on physics levels.
class TestStroke : public IErasingLine {
 public:
  explicit TestStroke(engine::Runtime& rt) {
    object_ = rt.scene().CreateGameObject("Eraser");
    collider_ = object_->AddComponent<engine::PolygonCollider2D>();
    collider_->SetIsTrigger(true);
    Park();
  }

  void Place(Vec2 center, Vec2 halfSize) {
    start_ = end_ = center;
    const Vec2 lo = center - halfSize, hi = center + halfSize;
    const std::array<Vec2, 4> box{Vec2{lo.x, lo.y}, Vec2{hi.x, lo.y}, Vec2{hi.x, hi.y}, Vec2{lo.x, hi.y}};
    collider_->SetPoints(box);
    bounds_.SetMinMax({lo.x, lo.y, 0}, {hi.x, hi.y, 0});
    auto outline = std::make_shared<std::vector<Vec3>>();
    for (Vec2 p : box) outline->push_back({p.x, p.y, 0});
    outline_ = outline;
    collider_->OverlapCollider(engine::ContactFilter2D{}, contacts_);
  }
  // Far outside every test scene, as the eraser parks between strokes.
  void Park() { Place({100, 100}, {0.1f, 0.1f}); }

  const engine::ColliderList& ContactColliders() const override { return contacts_; }
  engine::PolygonCollider2D* StrokeCollider() const override { return collider_; }
  engine::Bounds PointerBounds() const override { return bounds_; }
  Vec2 StartPos() const override { return start_; }
  Vec2 EndPos() const override { return end_; }
  std::shared_ptr<const std::vector<Vec3>> GetDefaultVertices() const override { return outline_; }

 private:
  engine::GameObject* object_ = nullptr;
  engine::PolygonCollider2D* collider_ = nullptr;
  engine::ColliderList contacts_;
  engine::Bounds bounds_;
  Vec2 start_, end_;
  std::shared_ptr<const std::vector<Vec3>> outline_;
};

// The level controller's calls, as the frame loop makes them: erase while held with the block
// state read before each erasable, the result check with the frame's phase, and at finger-up
// the ended erase and the attempt reset.
class LevelDriver {
 public:
  LevelDriver(engine::Runtime& rt, TestStroke& stroke) : rt_(rt), stroke_(stroke) {}

  // In the level's array order.
  void Add(engine::Component* element) {
    if (auto e = engine::RefAs<IErasable>(element)) erasables_.push_back(e);
    if (auto w = engine::RefAs<IWinnable>(element)) winnables_.push_back(w);
    if (auto b = engine::RefAs<IBlockArea>(element)) blockAreas_.push_back(b);
  }
  void Init() {
    for (auto& e : erasables_) e->Init();
  }
  void ActivateHint() {
    hintActive_ = true;
    for (auto& e : erasables_) e->SetDefaultMaterial();
    for (auto& e : erasables_) e->ActivateHint();
  }

  // One frame with the finger held over the box at `at`.
  void Hold(Vec2 at, Vec2 halfSize = {0.1f, 0.1f}) {
    rt_.RunFrame();
    stroke_.Place(at, halfSize);
    Erase(TouchPhase::Moved);
    CheckResult(TouchPhase::Moved);
  }
  // The frame the finger is lifted.
  void Lift() {
    rt_.RunFrame();
    CheckResult(TouchPhase::Ended);
    Erase(TouchPhase::Ended);
    for (auto& e : erasables_) e->ResetAttempt();
    stroke_.Park();
  }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) {
      rt_.RunFrame();
      CheckResult(TouchPhase::Began);
    }
  }

  bool IsAttemptBlocked() const {
    if (hintActive_) return false;
    return std::any_of(blockAreas_.begin(), blockAreas_.end(),
                       [](const auto& b) { return b->WasBlockActivated(); });
  }
  bool won() const { return won_; }
  // Frames in which the result check saw the stroke blocked.
  int blockedChecks() const { return blockedChecks_; }

 private:
  void Erase(TouchPhase phase) {
    for (auto& e : erasables_) e->Erase(stroke_, phase, IsAttemptBlocked());
  }
  void CheckResult(TouchPhase phase) {
    if (won_) return;
    const bool blocked = IsAttemptBlocked();
    if (blocked) ++blockedChecks_;
    if (std::any_of(erasables_.begin(), erasables_.end(), [](const auto& e) { return e->WasInteracted(); }))
      for (auto& w : winnables_) w->CheckWin(phase, blocked);
    if (blocked) return;
    if (std::all_of(winnables_.begin(), winnables_.end(), [](const auto& w) { return w->IsCompleted(); })) {
      won_ = true;
      for (auto& w : winnables_)
        if (w->IsCompleted()) w->ActivateWinResult();
      for (auto& e : erasables_) e->FinishErasable();
    }
  }

  engine::Runtime& rt_;
  TestStroke& stroke_;
  std::vector<engine::Ref<IErasable>> erasables_;
  std::vector<engine::Ref<IWinnable>> winnables_;
  std::vector<engine::Ref<IBlockArea>> blockAreas_;
  bool hintActive_ = false;
  bool won_ = false;
  int blockedChecks_ = 0;
};

// A notify-list entry that records when it is notified.
class RecordingElement : public Ombrel::PuzzleElement {
 public:
  std::string TypeName() const override { return "RecordingElement"; }
  void Notify() override {
    ++count;
    if (log) log->push_back(name());
  }
  int count = 0;
  std::vector<std::string>* log = nullptr;
};

}  // namespace stroke_test
