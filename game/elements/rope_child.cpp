/*
 * Polls the first source of a parent constraint each frame and switches the constraint off once
 * that source is destroyed or inactive.
 */
#include "game/elements/rope_child.h"

#include "engine/core/game_object.h"
#include "engine/physics/parent_constraint.h"
#include "game/elements/required_ref.h"

void RopeChild::Awake() {
  _parentConstraint = GetComponent<engine::ParentConstraint>();
  if (!RequireRef(static_cast<bool>(_parentConstraint), *this,
                  "_parentConstraint (a ParentConstraint on its own object)")) {
    SetEnabled(false);
    return;
  }
  // Update reads source 0 without checking the count, so a constraint with no usable source is
  // released here, before any polling.
  if (_parentConstraint->sourceCount() >= 1 && _parentConstraint->GetSource(0).sourceTransform()) return;
  Release();
}

void RopeChild::Update() {
  if (!_parentConstraint) {
    SetEnabled(false);
    return;
  }
  // A destroyed link counts as gone, like a switched-off one.
  const engine::GameObject* link = _parentConstraint->GetSource(0).source.get();
  if (!link || !link->activeInHierarchy()) Release();
}

void RopeChild::Release() {
  _parentConstraint->SetConstraintActive(false);
  // Ends the per-frame polling as well.
  SetEnabled(false);
}
