#include "game/elements/hint_mesh_erasable.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/elements/coverage_grid.h"
#include "game/elements/required_ref.h"
#include "game/elements/sprite_tools.h"
#include "game/geometry/i_erasing_line.h"
#include "game/geometry/polygons_executor.h"

namespace {

void SetBodyType(const engine::Ref<engine::GameObject>& object, engine::RigidbodyType2D type) {
  if (!object) return;
  if (auto* body = object->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(type);
}

}  // namespace

void HintMeshErasable::Awake() {
  RequireOwn(GetComponent<engine::PolygonCollider2D>() != nullptr, *this, "a polygon collider");
}

void HintMeshErasable::Init() {
  hintCollider = GetComponent<engine::PolygonCollider2D>();
  if (hintCollider) hintCollider->SetIsTrigger(true);
  gameObject()->SetTag("Untagged");
  int eraseLayer = engine::Layers::NameToLayer("Erase");
  if (eraseLayer >= 0) {
    gameObject()->SetLayer(eraseLayer);
  } else {
    engine::Log::Error(TypeName() + " on '" + gameObject()->Path() + "': there is no layer named \"Erase\"");
  }
  // Invisible and inert until a hint activates it.
  gameObject()->SetActive(false);
}

void HintMeshErasable::Activate(PolygonCut::PolygonsExecutor& polygonExecutor, engine::Collider2D* retainer,
                                std::shared_ptr<engine::Material> erasableMat) {
  gameObject()->SetActive(true);
  if (!hintCollider) {
    // Init never ran or found no outline: nothing to cut, so do not hold the
    // hint playback up.
    OnWin();
    return;
  }
  auto [pieces, hint] = polygonExecutor.ExecuteClipForHint(hintCollider.get(), retainer);
  objectsToFreeze = std::move(pieces);
  if (!hint) {
    // The outline is too small to become a piece. There is nothing to wipe, so
    // the hint counts as done: the rest falls and the hint playback is not left
    // waiting for ever.
    engine::Log::Error(TypeName() + " on '" + gameObject()->Path() +
                       "': the hint outline gave no hint piece; the hint is taken as won");
    OnWin();
    return;
  }

  hintObject = hint;
  if (auto* body = hint->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
  hintMeshRenderer = hint->GetComponentInChildren<engine::MeshRenderer>();
  eraseMat = std::move(erasableMat);
  startMat = hintMeshRenderer ? hintMeshRenderer->sharedMaterial() : nullptr;
  // The rest of the mesh hangs where it was cut until the hint piece is wiped.
  for (const auto& piece : objectsToFreeze) SetBodyType(piece, engine::RigidbodyType2D::Kinematic);

  const engine::Bounds bounds = hintCollider->bounds();
  engine::PolygonCollider2D* outline = hintCollider.get();
  if (!CoverageGrid::Build(
          areas_, bounds.min().xy(), bounds.max().xy(),
          [outline](engine::Vec2 p) { return outline->OverlapPoint(p); }, bounds,
          TypeName() + " on '" + gameObject()->Path() + "'")) {
    // No grid can be wiped (the error is logged); as with a missing piece, do
    // not hold the hint up.
    OnWin();
    return;
  }

  // The colour goes on the shared material, so every renderer using it pulses
  // together.
  std::shared_ptr<engine::Material> pulsed = startMat;
  StartCoroutine(SpriteTools::HintAnimationAlphaRoutine([pulsed](engine::Color color) {
    if (pulsed) pulsed->SetColor(color);
  }));
}

void HintMeshErasable::Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool) {
  // Before Activate and after the win the element is switched off.
  if (!gameObject()->activeInHierarchy()) return;
  bool erasing = touchPhase == TouchPhase::Began || touchPhase == TouchPhase::Moved;
  if (hintMeshRenderer) hintMeshRenderer->SetSharedMaterial(erasing ? eraseMat : startMat);
  CompletedAreas += CoverageGrid::MarkMove(areas_, touchPhase, erasingLine.StartPos(), erasingLine.EndPos());
  CheckWin(touchPhase);
}

void HintMeshErasable::CheckWin(TouchPhase touchPhase) {
  if (touchPhase != TouchPhase::Ended && touchPhase != TouchPhase::Canceled) return;
  // During a hint strokes are never blocked, so the block flag plays no part
  // here.
  if (areas_.empty()) return;
  const int needed = CoverageGrid::NeededCells(OverridenAreaPercentForWin, kDefaultAreaPercentForWin,
                                               static_cast<int>(areas_.size()));
  if (CompletedAreas >= needed) OnWin();
}

void HintMeshErasable::OnWin() {
  for (const auto& piece : objectsToFreeze) SetBodyType(piece, engine::RigidbodyType2D::Dynamic);
  if (hintObject) hintObject->SetActive(false);
  gameObject()->SetActive(false);
  isWonWithHint_ = true;
  wonWithHint_.Raise();
}

void HintMeshErasable::ResetAttempt() {
  CoverageGrid::Reset(areas_);
  CompletedAreas = 0;
}
