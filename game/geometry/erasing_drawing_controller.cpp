/*
 * Turns finger positions into a stroke outline and the contacts under it. The first Move of a
 * stroke goes through StartMove, which builds a point; later ones build a line from the previous
 * position. Each then passes the outline through UpdatePolygon into the trigger collider and
 * refreshes the contact list. EndMove hides the marker and empties the shown mesh, so the next
 * Move starts a new stroke.
 */
#include "game/geometry/erasing_drawing_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/physic_line_builder.h"

namespace {
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kTransparent{0, 0, 0, 0};

void Place(const engine::Ref<engine::GameObject>& go, engine::Vec2 pos) {
  if (go) go->transform().SetPosition({pos.x, pos.y, 0});
}
}  // namespace

void ErasingDrawingController::Awake() {
  if (_pointerSprite) _pointerSprite->SetEnabled(false);
  isErasingNow = false;
  _physicLine = std::make_unique<PhysicLineBuilder>();
  _strokeCollider = gameObject()->AddComponent<engine::PolygonCollider2D>();
  _strokeCollider->SetIsTrigger(true);
  contactFilter = engine::ContactFilter2D{};
  _shownMesh = std::make_shared<engine::Mesh>("eraser stroke");
  // Unset fields are only logged, since each use of them checks for null first.
  const char* missing[] = {!_pointerTransform ? "_pointerTransform" : nullptr,
                           !_pointerSprite ? "_pointerSprite" : nullptr,
                           !_meshFilter ? "_meshFilter" : nullptr,
                           !_particlesTransform ? "_particlesTransform" : nullptr,
                           !_particleSystem ? "_particleSystem" : nullptr,
                           !_meshRenderer ? "_meshRenderer" : nullptr};
  for (const char* field : missing) {
    if (field) {
      engine::Log::Error("ErasingDrawingController on '" + gameObject()->Path() + "': field '" + field +
                         "' is not set");
    }
  }
  // Has to come after the line builder and shown mesh are created, because it uses both.
  Plug();
}

void ErasingDrawingController::Plug() {
  _physicLine->BuildPoint({100, 100});
  RebuildMesh();
  if (_meshFilter) _meshFilter->SetSharedMesh(_shownMesh);
}

void ErasingDrawingController::RebuildMesh() {
  const OutlineMesh& outline = _physicLine->GetMesh();
  // Emptied first so that old triangle indices never refer to the new, possibly shorter, vertex
  // list.
  _shownMesh->Clear();
  _shownMesh->SetVertices(outline.vertices);
  _shownMesh->SetTriangles(outline.triangles);
}

void ErasingDrawingController::ClearMesh() { _shownMesh->Clear(); }

void ErasingDrawingController::StartMove(engine::Vec2 pos, bool isPhysicLevel) {
  endPos = pos;
  isErasingNow = true;
  _previousDragPosition = pos;
  // Start and end coincide on the first touch, so readers see a stroke of zero length.
  startPos = pos;
  if (_pointerSprite) _pointerSprite->SetEnabled(true);
  Place(_pointerTransform, pos);

  _physicLine->BuildPoint(endPos);
  UpdatePolygon();
  // On other levels the shown mesh is left as it was; the collider and contacts are updated either
  // way.
  if (isPhysicLevel) RebuildMesh();

  if (_particleSystem) {
    _particleSystem->gameObject()->SetActive(true);
    _particleSystem->startColor = kTransparent;
    Place(_particlesTransform, pos);
    // With steady emission off and old particles cleared, the touch shows just the single red
    // particle emitted below. Move turns emission on.
    _particleSystem->emissionEnabled = false;
    _particleSystem->Clear();
    _particleSystem->startColor = kRed;
    _particleSystem->Emit(1);
  } else {
    Place(_particlesTransform, pos);
  }
}

void ErasingDrawingController::Move(engine::Vec2 pos, bool isPhysicLevel) {
  if (!isErasingNow) {
    StartMove(pos, isPhysicLevel);
    return;
  }
  // Each segment begins where the last one ended, leaving no gap between frames: calls at (0,0),
  // (2,0) and (2,3) build a point, then (0,0) to (2,0), then (2,0) to (2,3).
  startPos = _previousDragPosition;
  endPos = pos;
  Place(_pointerTransform, pos);
  Place(_particlesTransform, endPos);

  _physicLine->BuildLine(startPos, endPos);
  UpdatePolygon();
  if (isPhysicLevel) RebuildMesh();

  if (_particleSystem) {
    _particleSystem->gameObject()->SetActive(true);
    _particleSystem->Clear();
    _particleSystem->emissionEnabled = true;
    _particleSystem->startColor = kRed;
  }
  _previousDragPosition = pos;
}

engine::PolygonCollider2D* ErasingDrawingController::UpdatePolygon() {
  const engine::Vec3 origin = transform().position();
  std::vector<engine::Vec2> points;
  if (const auto vertices = _physicLine->GetDefaultVertices()) {
    points.reserve(vertices->size());
    // The outline is in world units and collider points are relative to this object: with the
    // object at (1,2), vertex (4,6) becomes (3,4). Only position is taken off, so the object is
    // assumed to have no rotation or scale.
    for (const engine::Vec3& v : *vertices) points.push_back({v.x - origin.x, v.y - origin.y});
  }
  // With no outline the list is empty, which replaces the previous stroke's points. The overlap
  // query must follow, so that the contacts belong to this stroke.
  _strokeCollider->SetPoints(points);
  _strokeCollider->OverlapCollider(contactFilter, _contactColliders);
  return _strokeCollider.get();
}

void ErasingDrawingController::EndMove() {
  if (_pointerSprite) _pointerSprite->SetEnabled(false);
  if (_particleSystem) {
    _particleSystem->Clear();
    _particleSystem->startColor = kTransparent;
  }
  // Only the shown mesh is emptied; the collider points and contact list stay until the next
  // UpdatePolygon.
  ClearMesh();
  isErasingNow = false;
}

void ErasingDrawingController::ResetState() {
  // Parking comes first because it refills the shown mesh, which EndMove then empties.
  Plug();
  EndMove();
}

engine::Bounds ErasingDrawingController::PointerBounds() const {
  return _meshRenderer ? _meshRenderer->bounds() : engine::Bounds{};
}

std::shared_ptr<const std::vector<engine::Vec3>> ErasingDrawingController::GetDefaultVertices() const {
  return _physicLine->GetDefaultVertices();
}
