#include "game/elements/default_erasable_puzzle.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/coverage_grid.h"
#include "game/elements/picture_material.h"
#include "game/elements/required_ref.h"
#include "game/elements/sprite_tools.h"
#include "game/geometry/i_erasing_line.h"

void DefaultErasablePuzzle::Awake() {
  RequireOwn(GetComponent<engine::SpriteRenderer>() != nullptr, *this, "a sprite renderer");
}

void DefaultErasablePuzzle::Init() {
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  _result = GetComponent<Result>();
  areas_.clear();
  CompletedAreas = 0;
  if (!_spriteRenderer) return;

  auto* collider = GetComponent<engine::PolygonCollider2D>();
  // Without one of its own the picture borrows its sprite's outline.
  if (!collider) collider = gameObject()->AddComponent<engine::PolygonCollider2D>();
  const engine::Bounds bounds = _spriteRenderer->bounds();
  CoverageGrid::Build(
      areas_, bounds.min().xy(), bounds.max().xy(),
      [collider](engine::Vec2 p) { return collider->OverlapPoint(p); }, collider->bounds(),
      TypeName() + " on '" + gameObject()->Path() + "'");
  // The outline was only needed for the grid; during play the picture has no
  // collider.
  engine::Destroy(collider);
  enabled_ = true;
}

void DefaultErasablePuzzle::SetEraseMaterial(const std::shared_ptr<engine::Material>& eraseMat,
                                             engine::Camera* mainCam) {
  if (!_spriteRenderer) return;
  startMaterial = _spriteRenderer->sharedMaterial();
  eraseMaterial = MakePictureEraseMaterial(*_spriteRenderer, eraseMat, mainCam);
  Show(eraseMaterial);
}

void DefaultErasablePuzzle::SetDefaultMaterial() { Show(startMaterial); }

void DefaultErasablePuzzle::Show(const std::shared_ptr<engine::Material>& material) {
  if (_spriteRenderer) _spriteRenderer->SetSharedMaterial(material);
}

void DefaultErasablePuzzle::Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool) {
  if (!enabled_) return;
  // The finger-up call puts the picture's own look back.
  bool erasing = touchPhase == TouchPhase::Began || touchPhase == TouchPhase::Moved;
  Show(erasing ? eraseMaterial : startMaterial);
  CompletedAreas += CoverageGrid::MarkMove(areas_, touchPhase, erasingLine.StartPos(), erasingLine.EndPos());
}

void DefaultErasablePuzzle::CheckWin(TouchPhase touchPhase, bool attemptBlocked) {
  // A touched block area keeps this stroke from counting.
  if (attemptBlocked) return;
  // A picture without a grid (none built, or refused) cannot be erased.
  if (areas_.empty()) return;
  const int needed = CoverageGrid::NeededCells(OverridenAreaPercentForWin, kDefaultAreaPercentForWin,
                                               static_cast<int>(areas_.size()));
  bool strokeEnded = touchPhase == TouchPhase::Ended || touchPhase == TouchPhase::Canceled;
  if (!strokeEnded || CompletedAreas < needed) return;
  if (_spriteRenderer) _spriteRenderer->SetEnabled(false);
  isCompleted_ = true;
  enabled_ = false;
}

void DefaultErasablePuzzle::ResetAttempt() {
  CoverageGrid::Reset(areas_);
  CompletedAreas = 0;
  // A picture that completed has hidden itself and takes no more strokes; it
  // stays completed, so a level of several pictures can still be won when the
  // others follow in later strokes.
  if (enabled_) isCompleted_ = false;
}

void DefaultErasablePuzzle::Return() {
  CoverageGrid::Reset(areas_);
  CompletedAreas = 0;
}

void DefaultErasablePuzzle::ActivateWinResult() {
  if (_result) _result->ActivateResult();
}

void DefaultErasablePuzzle::ActivateHint() {
  if (!gameObject()->activeInHierarchy()) return;
  engine::Ref<engine::SpriteRenderer> renderer = _spriteRenderer;
  StartCoroutine(SpriteTools::HintAnimationAlphaRoutine([renderer](engine::Color color) {
    if (renderer) renderer->SetColor(color);
  }));
}
