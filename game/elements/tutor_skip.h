#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SpriteRenderer;
}

// Hides a tutorial picture while the finger is on the screen, so it does not cover what is erased.
class TutorSkip : public engine::Component {
 public:
  std::string TypeName() const override { return "TutorSkip"; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
};
