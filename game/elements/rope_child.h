#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ParentConstraint;
}

// Keeps a decoration on a rope link through the parent constraint on its own object, and lets go
// of it where it is once the link is gone.
class RopeChild : public engine::Component {
 public:
  std::string TypeName() const override { return "RopeChild"; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Release();

  engine::Ref<engine::ParentConstraint> _parentConstraint;
};
