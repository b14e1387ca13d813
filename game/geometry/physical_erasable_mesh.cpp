/*
 * Makes a picture erasable by drawing it as a child mesh built from its polygon collider and
 * passing each stroke to a PolygonsExecutor, which holds the remaining shape. Init has to succeed
 * first, since Erase does nothing until enabled is set. While the finger is held only the
 * executor's shape changes; the drawn mesh is rebuilt at finger-up. The executor reports slices
 * and full erasure back from within that finger-up clip, so those notifications come before the
 * interaction one. ActivateHint ends erasing.
 */
#include "game/geometry/physical_erasable_mesh.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/composite_mesh_component.h"
#include "game/geometry/i_erasing_line.h"
#include "game/geometry/shader_tools.h"

namespace PolygonCut {

namespace {

bool IsTurned(float degrees) {
  // Folds the angle to its distance from a full turn: 720 gives 0 and passes, -270 gives 90 and
  // counts as turned.
  const float r = std::fabs(std::fmod(degrees, 360.0f));
  return std::min(r, 360.0f - r) > 1e-4f;
}

// A mirrored axis counts as scaled too, since -1 is 2 away from 1; z is not looked at.
bool IsScaled(engine::Vec3 s) { return std::fabs(s.x - 1) > 1e-6f || std::fabs(s.y - 1) > 1e-6f; }

}  // namespace

bool PhysicalErasableMesh::CheckPlacement() const {
  const engine::GameObject* go = gameObject();
  const float turn = go->transform().rotation();
  if (IsTurned(turn)) {
    engine::Log::Error("PhysicalErasableMesh on '" + go->Path() + "': turned by " +
                       (std::ostringstream() << turn).str() +
                       " degrees in the world, which the cut does not follow; the erasable is not usable");
    return false;
  }
  // Its own scale too: the collider follows it, but the drawn mesh and the cut are made unscaled,
  // so they would disagree. A picture is sized by its sprite instead.
  const engine::Vec3 own = go->transform().localScale();
  if (IsScaled(own)) {
    engine::Log::Error("PhysicalErasableMesh on '" + go->Path() + "': scaled by " +
                       (std::ostringstream() << own.x << " x " << own.y).str() +
                       ", which the cut does not follow; the erasable is not usable");
    return false;
  }
  // Each ancestor must be unscaled by itself: a parent at 2 under a grandparent at 0.5 is refused
  // although the two cancel out. Position needs no such check, because the executor subtracts it
  // from the stroke.
  for (const engine::GameObject* a = go->parent(); a; a = a->parent()) {
    if (IsScaled(a->transform().localScale())) {
      engine::Log::Error("PhysicalErasableMesh on '" + go->Path() + "': its parent '" + a->Path() +
                         "' is scaled, which the cut does not follow; the erasable is not usable");
      return false;
    }
  }
  return true;
}

void PhysicalErasableMesh::Init() {
  _erasableMeshNotifier = ErasableMeshNotifier{};
  engine::GameObject* go = gameObject();
  spriteRenderer = go->GetComponent<engine::SpriteRenderer>();
  polygonCollider = go->GetComponent<engine::PolygonCollider2D>();
  _hintMeshErasable = nullptr;
  if (auto* hint = go->GetComponentInChildren<IHintMeshErasable>()) {
    // The search yields the interface while the reference is made from the component, hence the
    // cast across. A hint is optional, and ActivateHint tests for it.
    _hintMeshErasable = engine::RefAs<IHintMeshErasable>(dynamic_cast<engine::Component*>(hint));
  }
  if (!spriteRenderer || !polygonCollider) {
    engine::Log::Error("PhysicalErasableMesh on '" + go->Path() + "': needs a " +
                       (spriteRenderer ? "PolygonCollider2D" : "SpriteRenderer") +
                       " on the same object; the erasable is not usable");
    return;
  }
  if (!CheckPlacement()) return;

  compositeMeshComponent = CreateMeshObject(spriteRenderer.get());
  startMesh = compositeMeshComponent->UpdateMesh(true);
  // Measured on the uncut mesh, before any stroke can shrink it.
  sourceMeshBounds = compositeMeshComponent->MeshRendererBounds();

  auto* sortingGroup = go->GetComponent<engine::SortingGroup>();
  if (!sortingGroup) sortingGroup = go->AddComponent<engine::SortingGroup>();
  sortingGroup->SetSortingOrder(spriteRenderer->sortingOrder());
  // From now on the mesh draws the picture.
  spriteRenderer->SetEnabled(false);

  _polygonsExecutor = std::make_unique<PolygonsExecutor>();
  // The executor derives its start outline and start area from startMesh, so the mesh has to be
  // built before this call.
  _polygonsExecutor->Init(this, polygonCollider.get(), _customRigidbodyData, startMesh,
                          compositeMeshComponent.get());
  // Set last, because Erase uses _polygonsExecutor without a null test once this is true.
  enabled = true;
}

CompositeMeshComponent* PhysicalErasableMesh::CreateMeshObject(engine::SpriteRenderer* sprite) {
  engine::GameObject* go = gameObject();
  // Removes the mesh child of an earlier Init, so that the picture is not drawn twice.
  if (auto* existing = go->GetComponentInChildren<CompositeMeshComponent>(true)) {
    engine::DestroyImmediate(existing->gameObject());
  }
  engine::GameObject* mesh = go->scene()->CreateGameObject("Mesh");
  mesh->SetParent(go, true);
  // Zeroed after the parenting, which puts the mesh exactly on the erasable.
  mesh->transform().SetLocalPosition({0, 0, 0});
  auto* component = mesh->AddComponent<CompositeMeshComponent>();
  component->Init(sprite, polygonCollider.get(), engine::Bounds{});
  return component;
}

std::shared_ptr<engine::Mesh> PhysicalErasableMesh::UpdateMesh(bool overrideSourceBounds) {
  return compositeMeshComponent ? compositeMeshComponent->UpdateMesh(overrideSourceBounds) : nullptr;
}

void PhysicalErasableMesh::SetEraseMaterial(const std::shared_ptr<engine::Material>& eraseMat,
                                            engine::Camera* mainCam) {
  if (!compositeMeshComponent || !spriteRenderer) return;
  if (!eraseMat) {
    engine::Log::Error("PhysicalErasableMesh on '" + gameObject()->Path() + "': no erase material given");
    return;
  }
  // Taken before the swap below, since ActivateHint puts this material back.
  startMaterial = compositeMeshComponent->CurrentMeshMaterial();
  // Works on a copy, so this picture's texture and shader position do not end up in the material
  // the caller passed in.
  auto material = std::make_shared<engine::Material>(*eraseMat);
  if (spriteRenderer->sprite()) material->SetMainTexture(spriteRenderer->sprite()->texture());
  ShaderTools::SetPosForShader(spriteRenderer->bounds(), material.get(), mainCam);
  compositeMeshComponent->SetMaterial(std::move(material));
}

bool PhysicalErasableMesh::CheckIfLineInPolygonCollider(const IErasingLine& erasingLine,
                                                        const engine::Collider2D* collider) {
  if (!collider) return false;
  for (const auto& contact : erasingLine.ContactColliders()) {
    // Matches by identity; a contact reference that is null cannot match, as collider is not null
    // here.
    if (contact.get() == collider) return true;
  }
  return false;
}

void PhysicalErasableMesh::Erase(IErasingLine& erasingLine, TouchPhase touchPhase,
                                 bool /*isAttemptBlocked*/) {
  if (!enabled || isHintActive) return;
  // The flag stays set for the rest of the stroke even if the line leaves the collider. A contact
  // first seen at finger-up does not count.
  if (touchPhase != TouchPhase::Ended && !wasInteracted &&
      CheckIfLineInPolygonCollider(erasingLine, polygonCollider.get())) {
    wasInteracted = true;
  }
  switch (touchPhase) {
    case TouchPhase::Began:
    case TouchPhase::Moved:
      // With execute false the executor cuts its shape in memory and returns before it reads the
      // threshold or the flag after it.
      _polygonsExecutor->ExecuteClip(erasingLine, retainer.get(), false, false, 0, false);
      if (wasInteracted) _erasableMeshNotifier.NotifyWhenTouched(notifyIfWasTouched);
      break;
    case TouchPhase::Ended: {
      // Without an interaction this is again a cut in memory only, and it returns true. Otherwise
      // false means the start shape came back: with a threshold of 0.3, a remaining share of 0.25
      // restores it and 0.4 keeps the cut, unless the mesh was already sliced or fully erased.
      const bool ok = _polygonsExecutor->ExecuteClip(erasingLine, retainer.get(), wasInteracted, false,
                                                     areaThresholdToReset, dontResetAfterDeform);
      // Has to follow the clip, so that the mesh shows its outcome.
      UpdateMesh(false);
      if (!ok) {
        // The picture is whole again, so the next stroke must touch it anew before it counts.
        wasInteracted = false;
      } else if (wasInteracted) {
        _erasableMeshNotifier.NotifyWhenInteractable(notifyIfWasInteracted);
      }
      break;
    }
    case TouchPhase::Stationary:
    // No clip runs here, so what a cancelled stroke has already cut stays in the executor's shape.
    case TouchPhase::Canceled: break;
  }
}

void PhysicalErasableMesh::OnMeshWasSliced() { _erasableMeshNotifier.NotifyWhenSliced(notifyIfWasSliced); }

// Not reached once a piece has been sliced off: the executor then reports only slices.
void PhysicalErasableMesh::OnMeshFullyErased() {
  _erasableMeshNotifier.NotifyWhenFullyErased(notifyIfFullyErased);
}

void PhysicalErasableMesh::ActivateHint() {
  if (_hintMeshErasable && _polygonsExecutor && compositeMeshComponent) {
    wasInteracted = true;
    // Gets the material in use at this moment, so the call has to come before startMaterial is put
    // back below.
    _hintMeshErasable->Activate(*_polygonsExecutor, retainer.get(),
                                compositeMeshComponent->CurrentMeshMaterial());
    UpdateMesh(false);
  }
  if (compositeMeshComponent && startMaterial) compositeMeshComponent->SetMaterial(startMaterial);
  // Set even when there is no hint to show, and from then on Erase returns at once.
  isHintActive = true;
}

}  // namespace PolygonCut
