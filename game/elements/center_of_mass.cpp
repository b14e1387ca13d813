/*
 * Sets the centre of mass once on waking; without a body nothing happens.
 */
#include "game/elements/center_of_mass.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"

void CenterOfMass::Awake() {
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetCenterOfMass(localCenterOfMass.xy());
}
