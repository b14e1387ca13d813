#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody2D;
}

namespace PolygonCut {

// Scales a piece's automatic mass once, at its first frame, when the engine has computed that
// mass from the piece's collider; then switches itself off.
class MassMultiplier : public engine::Component {
 public:
  std::string TypeName() const override { return "MassMultiplier"; }

  void SetMass(engine::Rigidbody2D* rigidbody2D, float multiplier);

 protected:
  void Update() override;

 private:
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  float _multiplier = 1;
};

}  // namespace PolygonCut
