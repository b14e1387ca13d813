/*
 * Accepts a tagged, heavy enough collider whose own object is a cut piece already marked as
 * carrying an attachment. The base class asks on entry only, so a piece marked while inside counts
 * after it re-enters.
 */
#include "game/elements/check_sliced_object_with_attach.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/geometry/sliced_object.h"
#include "game/level/custom_tags.h"

bool CheckSlicedObjectWithAttach::Counts(const engine::Collider2D& collider) const {
  const SlicedObject* piece = collider.gameObject()->GetComponent<SlicedObject>();
  if (!piece || !piece->hasAttachment) return false;
  if (!collider.gameObject()->CompareTag(CustomTags::PuzzleTag)) return false;
  const engine::Rigidbody2D* body = collider.attachedRigidbody();
  return body && body->mass() > massThreshold();
}
