/*
 * Looks bodies up at notification time, so those added or activated since wake-up are included.
 */
#include "game/elements/set_all_rigidbodies_simulating_in_root.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"

void SetAllRigidbodiesSimulatingInRoot::Notify() {
  for (auto* body : gameObject()->root()->GetComponentsInChildren<engine::Rigidbody2D>(false))
    body->SetSimulated(state);
}
