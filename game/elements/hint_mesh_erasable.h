#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/elements/area_item.h"
#include "game/geometry/i_hint_mesh_erasable.h"
#include "game/level/i_erasable.h"
#include "game/level/i_physic_hint.h"

namespace engine {
class MeshRenderer;
class PolygonCollider2D;
}  // namespace engine

// The part of an erasable mesh that a physics-level hint asks the player to rub out. Hidden in normal play;
// when the hint starts, its outline is cut out of the mesh as a pulsing hint piece and the rest is held in
// place until enough of the piece's grid is wiped in one stroke.
class HintMeshErasable : public engine::Component,
                         public IErasable,
                         public IPhysicHint,
                         public IHintMeshErasable {
 public:
  static constexpr float kDefaultAreaPercentForWin = 0.95f;

  std::string TypeName() const override { return "HintMeshErasable"; }

  // IErasable. The hint begins through Activate, so the hint and look calls do nothing.
  void Init() override;
  void SetEraseMaterial(const std::shared_ptr<engine::Material>&, engine::Camera*) override {}
  void SetDefaultMaterial() override {}
  void FinishErasable() override {}
  bool WasInteracted() const override { return false; }
  void Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool isAttemptBlocked) override;
  void ResetAttempt() override;
  void ActivateHint() override {}

  // IPhysicHint
  bool IsWonWithHint() const override { return isWonWithHint_; }
  engine::Event<>& WonWithHint() override { return wonWithHint_; }

  // Called by the owning mesh when the hint starts.
  void Activate(PolygonCut::PolygonsExecutor& polygonExecutor, engine::Collider2D* retainer,
                std::shared_ptr<engine::Material> erasableMat) override;

  const std::vector<AreaItem>& Areas() const { return areas_; }
  const std::vector<engine::Ref<engine::GameObject>>& ObjectsToFreeze() const { return objectsToFreeze; }
  const engine::Ref<engine::GameObject>& HintObject() const { return hintObject; }

  // Editor-set, 0 to 1; 0.01 or less means the default share.
  float OverridenAreaPercentForWin = 0;

 protected:
  void Awake() override;

 private:
  void CheckWin(TouchPhase touchPhase);
  void OnWin();

  bool isWonWithHint_ = false;
  engine::Event<> wonWithHint_;
  engine::Ref<engine::PolygonCollider2D> hintCollider;
  std::vector<AreaItem> areas_;
  int CompletedAreas = 0;
  std::vector<engine::Ref<engine::GameObject>> objectsToFreeze;
  engine::Ref<engine::GameObject> hintObject;
  engine::Ref<engine::MeshRenderer> hintMeshRenderer;
  std::shared_ptr<engine::Material> startMat;
  std::shared_ptr<engine::Material> eraseMat;
};
