/*
 * SetMass only stores its arguments; the next Update applies them.
 */
#include "game/geometry/mass_multiplier.h"

#include "engine/physics/rigidbody2d.h"

namespace PolygonCut {

void MassMultiplier::SetMass(engine::Rigidbody2D* rigidbody2D, float multiplier) {
  _rigidbody2D = rigidbody2D;
  _multiplier = multiplier;
}

void MassMultiplier::Update() {
  if (_rigidbody2D) {
    // Read while still automatic, then fixed: 2 times 1.5 gives 3.
    const float mass = _rigidbody2D->mass();
    _rigidbody2D->SetUseAutoMass(false);
    _rigidbody2D->SetMass(mass * _multiplier);
  }
  SetEnabled(false);
}

}  // namespace PolygonCut
